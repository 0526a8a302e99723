#pragma once
// Social in force while the app has installed none (no chat, no friends, nothing blocked): the
// interface's safe answers, and a log line for each duty that cannot be done. Test fakes derive
// from it and override what they need.

#include "services/Social.h"

namespace daifugo::services {

class AbsentSocial : public Social {
 public:
  void EnqueueSystemMessage(const std::string& text) override;
  void EnqueueMessageJoinRoom(const std::string& text) override;
  void SendAddPlayer(const RoomMember& member, bool isAudience) override;
  void SendRemovePlayer(const RoomMember& member) override;
  void ClearChat() override;
  void AttachRoomChat(engine::Object& hub) override;
  void UpdateFriendScore(const RoundRecord& record) override;
  bool IsBlocking(const std::string& userId) const override;
  bool IsFriend(const std::string& userId) const override;
  void FriendsDelete() override;
  void BlockListDelete() override;
  engine::Task ReloadFriendsList() override;
  void FriendsParseResponse(const MessagePackData& answer) override;
  void BlockListParseResponse(const MessagePackData& answer) override;
  void ChatParseDefaultMessages(const MessagePackData& answer) override;
  void ChatMessagesInit() override;
  std::string FriendStamp() const override;
  std::vector<std::int32_t> BlockListIds() const override;
  bool IsFriend(std::int32_t uniqueId) const override;
  std::string BlockStamp() const override;
};

}  // namespace daifugo::services
