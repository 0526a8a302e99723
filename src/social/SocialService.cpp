/*
 * Forwards calls of the rest of the program to the chat, friend and block list managers, so that
 * callers need not know them. Managers fetched by pointer may be absent: commands then do nothing
 * and queries give a neutral answer, such as false or an empty stamp. The one state kept here is
 * phrasesRead_, which links ChatParseDefaultMessages to a later ChatMessagesInit.
 */
#include "social/SocialService.h"

#include "social/BlockListManager.h"
#include "social/ChatManager.h"
#include "social/ChatMessages.h"
#include "social/FriendsManager.h"

namespace daifugo {

void SocialService::EnqueueSystemMessage(const std::string& text) {
  if (ChatManager* chat = ChatManager::instance()) chat->EnqueueSystemMessage(text);
}

void SocialService::EnqueueMessageJoinRoom(const std::string& text) {
  if (ChatManager* chat = ChatManager::instance()) chat->EnqueueMessageJoinRoom(text);
}

void SocialService::SendAddPlayer(const services::RoomMember& member, bool isAudience) {
  if (ChatManager* chat = ChatManager::instance()) chat->SendAddPlayer(member, isAudience);
}

void SocialService::SendRemovePlayer(const services::RoomMember& member) {
  if (ChatManager* chat = ChatManager::instance()) chat->SendRemovePlayer(member);
}

void SocialService::ClearChat() {
  if (ChatManager* chat = ChatManager::instance()) chat->Clear();
}

void SocialService::UpdateFriendScore(const services::RoundRecord&) {
  // The friends keep no per-round score.
}

// The chat manager is a component of the hub object and so shares its lifetime; the chat calls
// above do nothing while there is no instance.
void SocialService::AttachRoomChat(engine::Object& hub) {
  hub.AddComponent<ChatManager>();
}

bool SocialService::IsBlocking(const std::string& userId) const {
  const BlockListManager* blocks = BlockListManager::instance();
  // Without a block list manager nobody counts as blocked.
  return blocks != nullptr && blocks->IsBlacking(userId);
}

bool SocialService::IsFriend(const std::string& userId) const {
  const FriendsManager* friends = FriendsManager::instance();
  return friends != nullptr && friends->IsFriend(userId);
}

bool SocialService::IsFriend(std::int32_t uniqueId) const {
  // The lists hold user ids as decimal text, so 1234 is looked up as "1234"; the comparison is by
  // characters, not by value.
  return IsFriend(std::to_string(uniqueId));
}

void SocialService::FriendsDelete() {
  if (FriendsManager* friends = FriendsManager::instance()) friends->Delete();
}

void SocialService::BlockListDelete() {
  if (BlockListManager* blocks = BlockListManager::instance()) blocks->Delete();
}

engine::Task SocialService::ReloadFriendsList() {
  if (FriendsManager* friends = FriendsManager::instance()) {
    // Waits for the reload it starts, but returns early if one is already running, so the lists
    // may still be the old ones afterwards.
    engine::Task reload = friends->ReloadFrinedsList();
    co_await reload;
  }
}

void SocialService::FriendsParseResponse(const MessagePackData& answer) {
  if (FriendsManager* friends = FriendsManager::instance()) friends->ParseResponse(answer);
}

void SocialService::BlockListParseResponse(const MessagePackData& answer) {
  if (BlockListManager* blocks = BlockListManager::instance()) blocks->ParseResponse(answer);
}

void SocialService::ChatParseDefaultMessages(const MessagePackData& answer) {
  ChatMessages::instance().ParseResponseDefaultMessages(answer);
  // Set only after parsing has returned, so an answer that throws doesn't lead to an Init.
  phrasesRead_ = true;
}

void SocialService::ChatMessagesInit() {
  // Init runs once for each batch of parsed phrases: two calls in a row initialise once, and two
  // answers before a call also count as one.
  if (!phrasesRead_) return;
  phrasesRead_ = false;
  ChatMessages::instance().Init();
}

std::string SocialService::FriendStamp() const {
  const FriendsManager* friends = FriendsManager::instance();
  // Empty both without a manager and when the lists have no stamp, so a caller can't tell these
  // cases apart.
  return friends != nullptr ? friends->timeStamp : std::string();
}

std::vector<std::int32_t> SocialService::BlockListIds() const {
  const BlockListManager* blocks = BlockListManager::instance();
  // An empty list means no blocked users or no manager.
  return blocks != nullptr ? blocks->Ids() : std::vector<std::int32_t>{};
}

std::string SocialService::BlockStamp() const {
  const BlockListManager* blocks = BlockListManager::instance();
  return blocks != nullptr ? blocks->timeStamp : std::string();
}

}  // namespace daifugo
