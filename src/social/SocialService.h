#pragma once
// The friend and block lists and the chat phrases as the lower subsystems reach them through
// the services: the lists of game-server answers, their stamps, and the lookups of the icon
// cache and the player properties.

#include <functional>

#include "services/Social.h"

namespace daifugo {

class SocialService : public services::Social {
 public:
  void EnqueueSystemMessage(const std::string& text) override;
  void EnqueueMessageJoinRoom(const std::string& text) override;
  void SendAddPlayer(const services::RoomMember& member, bool isAudience) override;
  void SendRemovePlayer(const services::RoomMember& member) override;
  void ClearChat() override;
  void UpdateFriendScore(const services::RoundRecord& record) override;
  void AttachRoomChat(engine::Object& hub) override;
  bool IsBlocking(const std::string& userId) const override;
  bool IsFriend(const std::string& userId) const override;
  bool IsFriend(std::int32_t uniqueId) const override;
  void FriendsDelete() override;
  void BlockListDelete() override;
  engine::Task ReloadFriendsList() override;
  void FriendsParseResponse(const MessagePackData& answer) override;
  void BlockListParseResponse(const MessagePackData& answer) override;
  void ChatParseDefaultMessages(const MessagePackData& answer) override;
  void ChatMessagesInit() override;
  std::string FriendStamp() const override;
  std::vector<std::int32_t> BlockListIds() const override;
  std::string BlockStamp() const override;

 private:
  // A status answer's phrases arrived since the last palette reset; a failed status request
  // leaves the palette as it is.
  bool phrasesRead_ = false;
};

}  // namespace daifugo
