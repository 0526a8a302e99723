/*
 * Acts as an empty social layer: messages, roster changes and deletions are dropped, and the
 * lookups report no friends and no blocks. Server answers are logged by name without being read,
 * so parsing one changes no lookup.
 */
#include "services/AbsentSocial.h"

#include "services/AbsentReader.h"

namespace daifugo::services {

void AbsentSocial::EnqueueSystemMessage(const std::string&) {}

void AbsentSocial::EnqueueMessageJoinRoom(const std::string&) {}

void AbsentSocial::SendAddPlayer(const RoomMember&, bool) {}

void AbsentSocial::SendRemovePlayer(const RoomMember&) {}

void AbsentSocial::ClearChat() {}

void AbsentSocial::AttachRoomChat(engine::Object&) {}

void AbsentSocial::UpdateFriendScore(const RoundRecord&) {}

// Agrees with the empty BlockListIds(); an override of one should keep the other in step.
bool AbsentSocial::IsBlocking(const std::string&) const {
  return false;
}

bool AbsentSocial::IsFriend(const std::string&) const {
  return false;
}

void AbsentSocial::FriendsDelete() {}

void AbsentSocial::BlockListDelete() {}

// The reload is logged and an empty task returned, so there is no work to wait for.
engine::Task AbsentSocial::ReloadFriendsList() {
  AbsentReader::ReportHook("friend list reload");
  return {};
}

void AbsentSocial::FriendsParseResponse(const MessagePackData&) {
  AbsentReader::Report("friend lists");
}

void AbsentSocial::BlockListParseResponse(const MessagePackData&) {
  AbsentReader::Report("block list");
}

void AbsentSocial::ChatParseDefaultMessages(const MessagePackData&) {
  AbsentReader::Report("default chat phrases");
}

void AbsentSocial::ChatMessagesInit() {
  AbsentReader::ReportHook("chat phrase palette");
}

std::string AbsentSocial::FriendStamp() const {
  return "";
}

std::vector<std::int32_t> AbsentSocial::BlockListIds() const {
  return {};
}

// Overload for numeric ids; it gives the same answer as the text form, and overriding one leaves
// the other unchanged.
bool AbsentSocial::IsFriend(std::int32_t) const {
  return false;
}

std::string AbsentSocial::BlockStamp() const {
  return "";
}

}  // namespace daifugo::services
