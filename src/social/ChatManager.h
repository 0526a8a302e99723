#pragma once
// The room chat of the networked hub, one of its components. It vets the user's texts with
// the game server's word check (phrases and every text once decided are answered from two
// sets without a request), sends them spaced at least 1 s apart (a nationwide burst beyond
// the server's limit stays in the sender's own log), receives every member's lines through
// four networked calls, adds the local system lines, and queues every line until the chat
// log of the "Game" scene takes it.

#include <cstdint>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Task.h"
#include "engine/net/NetTypes.h"

namespace daifugo::services {
class RoomMember;
}

namespace daifugo {

class ChatManager : public engine::Component {
 public:
  struct MessageInfo {
    std::int32_t uniqueId = 0;
    std::string name;
    std::string message;
    std::int64_t time = 0;  // local date-time ticks of the moment it was queued
    bool isSystemMessage = false;
  };
  // How a queued text ended: sent (or kept in the own log), refused by the word check (the
  // text as written), or not sent because the service is neither connected nor offline.
  enum class SendResult { Sent, Rejected, NotSent };
  using ResultCallback = std::function<void(const std::string& text, SendResult result)>;

  static constexpr std::size_t SEND_MESSAGE_MAX = 32;  // UTF-16 code units
  static constexpr double kSendSpacing = 1.0;
  static constexpr std::string_view kSendChat = "SendChatRPC";
  static constexpr std::string_view kSendAddPlayer = "SendAddPlayerRPC";
  static constexpr std::string_view kSendAddAudience = "SendAddAudieneRPC";
  static constexpr std::string_view kSendRemovePlayer = "SendRemovePlayerRPC";
  static constexpr std::string_view kJoinedLine = "参加しました。";
  static constexpr std::string_view kAudienceLine = "観戦を始めました。";
  static constexpr std::string_view kLeftLine = "退室しました。";
  static constexpr std::string_view kRoomLine = "「{0}」の部屋";

  // The hub's chat, none while no hub carries one.
  static ChatManager* instance();
  // The first `maxUnits` UTF-16 code units of a UTF-8 text, never splitting a code point.
  static std::string CutToUnits(std::string_view text, std::size_t maxUnits);

  std::deque<MessageInfo> messageInfoQueue;
  std::deque<std::string> messageQueue;
  std::string userName;
  std::set<std::string> okWords;
  std::set<std::string> ngWords;
  double chainInterval = 3;
  std::int32_t chainMax = 5;
  double nextSendTime = 0;
  double breakChainTime = 0;
  std::int32_t chainCnt = 0;

  void EnqueueMessage(std::string text, ResultCallback onResult);
  bool hasMessage() const { return !messageInfoQueue.empty(); }
  MessageInfo DequeueMessage();
  void EnqueueSystemMessage(const std::string& text);
  void EnqueueMessageJoinRoom(const std::string& roomName);
  void SendAddPlayer(const services::RoomMember& member, bool isAudience);
  void SendRemovePlayer(const services::RoomMember& member);
  void Clear() { messageInfoQueue.clear(); }
  // The word check of one chat text: onResult(ok, the text to use or the text as written).
  engine::Task CheckWord(std::string text, std::function<void(bool, std::string)> onResult);
  // False when nothing could go out (neither connected nor offline).
  bool Send(std::string text, bool hide);

  // ---- the networked calls, their arguments checked by the caller ----
  void SendChatRPC(const engine::net::NetCall& call, const std::string& text);
  void ReceiveSystemLine(std::int32_t uniqueId, const std::string& name, std::string_view line);

 protected:
  void Awake() override;

 private:
  engine::Task SendTask();
  void Queue(std::int32_t uniqueId, std::string name, std::string message, bool system);
  void Broadcast(std::string_view method, const engine::net::CallArgs& args);
  bool IsOffline() const;
  bool IsConnected() const;
  // The name a receiver shows for a member's line: his roster record's, else his property.
  static std::string SpeakerName(const engine::net::NetCall& call, std::int32_t uniqueId);

  // One send task at a time; the callbacks of the texts waiting, in queue order.
  engine::Task sendTask_;
  std::deque<ResultCallback> callbacks_;
};

}  // namespace daifugo
