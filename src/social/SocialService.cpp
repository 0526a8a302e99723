#include "social/SocialService.h"

#include "social/BlockListManager.h"
#include "social/ChatManager.h"
#include "social/ChatMessages.h"
#include "social/FriendsManager.h"

namespace daifugo {

void SocialService::ShowRoomChat() {
  if (showRoomChat) showRoomChat();
}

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

bool SocialService::IsBlocking(const std::string& userId) const {
  const BlockListManager* blocks = BlockListManager::instance();
  return blocks != nullptr && blocks->IsBlacking(userId);
}

bool SocialService::IsFriend(const std::string& userId) const {
  const FriendsManager* friends = FriendsManager::instance();
  return friends != nullptr && friends->IsFriend(userId);
}

bool SocialService::IsFriend(std::int32_t uniqueId) const {
  return IsFriend(std::to_string(uniqueId));
}

void SocialService::FriendsDelete() {
  if (FriendsManager* friends = FriendsManager::instance()) friends->Delete();
}

void SocialService::BlockListDelete() {
  if (BlockListManager* blocks = BlockListManager::instance()) blocks->Delete();
}

void SocialService::FriendsParseResponse(const MessagePackData& answer) {
  if (FriendsManager* friends = FriendsManager::instance()) friends->ParseResponse(answer);
}

void SocialService::BlockListParseResponse(const MessagePackData& answer) {
  if (BlockListManager* blocks = BlockListManager::instance()) blocks->ParseResponse(answer);
}

void SocialService::ChatParseDefaultMessages(const MessagePackData& answer) {
  ChatMessages::instance().ParseResponseDefaultMessages(answer);
  phrasesRead_ = true;
}

void SocialService::ChatMessagesInit() {
  if (!phrasesRead_) return;
  phrasesRead_ = false;
  ChatMessages::instance().Init();
}

std::string SocialService::FriendStamp() const {
  const FriendsManager* friends = FriendsManager::instance();
  return friends != nullptr ? friends->timeStamp : std::string();
}

std::vector<std::int32_t> SocialService::BlockListIds() const {
  const BlockListManager* blocks = BlockListManager::instance();
  return blocks != nullptr ? blocks->Ids() : std::vector<std::int32_t>{};
}

std::string SocialService::BlockStamp() const {
  const BlockListManager* blocks = BlockListManager::instance();
  return blocks != nullptr ? blocks->timeStamp : std::string();
}

engine::Object* SocialService::OpenInvitationWindow(
    const services::RoomSummary& /*room*/, std::function<Dialog*()> getDialog,
    std::function<DialogConnecting*()> getDialogConnecting) {
  if (!invitationWindowOpener_) return nullptr;
  return invitationWindowOpener_(std::move(getDialog), std::move(getDialogConnecting));
}

}  // namespace daifugo
