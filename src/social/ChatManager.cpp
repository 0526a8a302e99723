/*
 * Carries chat lines in both directions. Outgoing texts wait in messageQueue until the single
 * SendTask has each one checked, spaced from the previous send and handed to Send, which calls the
 * room or, offline, queues the line locally. Incoming calls and system lines end in Queue, and a
 * reader takes them with hasMessage and DequeueMessage.
 */
#include "social/ChatManager.h"

#include "engine/LocalClock.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/net/NetClient.h"
#include "foundation/TextFormat.h"
#include "online/CurrentLobbyMode.h"
#include "online/PlayerInfo.h"
#include "online/Props.h"
#include "online/RPCManager.h"
#include "online/RoomManager.h"
#include "server/AppServerData.h"
#include "services/RoomMember.h"
#include "social/ChatMessages.h"
#include "social/ConnectorExexCheckWord.h"

namespace daifugo {

ChatManager* ChatManager::instance() {
  if (!RPCManager::HasInstance()) return nullptr;
  return RPCManager::instance()->object().GetComponent<ChatManager>();
}

// Walks the text by lead bytes; a four-byte sequence becomes a surrogate pair, hence two units.
// With a limit of 32, 31 letters followed by an emoji stop at 31, since 31 + 2 exceeds 32.
std::string ChatManager::CutToUnits(std::string_view text, std::size_t maxUnits) {
  std::size_t units = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 1;
    if (lead >= 0xF0 && lead < 0xF8) {
      length = 4;
    } else if (lead >= 0xE0) {
      length = 3;
    } else if (lead >= 0xC0) {
      length = 2;
    }
    // A truncated sequence at the end counts byte by byte, as the encoder reads it.
    if (i + length > text.size()) length = 1;
    const std::size_t need = length == 4 ? 2 : 1;
    if (units + need > maxUnits) break;
    units += need;
    i += length;
  }
  return std::string(text.substr(0, i));
}

// Both phrase lists go into okWords, so a ready-made phrase is accepted without a request. This
// happens once; phrases that ChatMessages gains later are not added here.
void ChatManager::Awake() {
  const AppServerData& account = AppServerData::instance();
  userName = account.userName();
  chainInterval = account.chatChainInterval();
  chainMax = account.chatChainMax();
  const ChatMessages& phrases = ChatMessages::instance();
  okWords.insert(phrases.messagesDefault.begin(), phrases.messagesDefault.end());
  okWords.insert(phrases.messages.begin(), phrases.messages.end());
}

// Text and callback are pushed and popped together, which keeps the two queues paired by position.
// A running task picks the new text up in its own loop.
void ChatManager::EnqueueMessage(std::string text, ResultCallback onResult) {
  messageQueue.push_back(std::move(text));
  callbacks_.push_back(std::move(onResult));
  if (!sendTask_.isRunning()) sendTask_ = SendTask();
}

// Call it after hasMessage has returned true: front on an empty deque is undefined.
ChatManager::MessageInfo ChatManager::DequeueMessage() {
  MessageInfo line = std::move(messageInfoQueue.front());
  messageInfoQueue.pop_front();
  return line;
}

void ChatManager::EnqueueSystemMessage(const std::string& text) {
  Queue(RPCManager::GetUniqueId(), AppServerData::instance().userName(), text, true);
}

void ChatManager::EnqueueMessageJoinRoom(const std::string& roomName) {
  Queue(RPCManager::GetUniqueId(), userName, TextFormat::Fill(kRoomLine, {roomName}), true);
}

// Offline the line goes straight to ReceiveSystemLine, the method the networked call also ends in,
// so both ways queue the same kind of entry.
void ChatManager::SendAddPlayer(const services::RoomMember& member, bool isAudience) {
  if (IsOffline()) {
    ReceiveSystemLine(member.uniqueId(), member.name(), isAudience ? kAudienceLine : kJoinedLine);
    return;
  }
  Broadcast(isAudience ? kSendAddAudience : kSendAddPlayer, {member.uniqueId(), member.name()});
}

void ChatManager::SendRemovePlayer(const services::RoomMember& member) {
  if (IsOffline()) {
    ReceiveSystemLine(member.uniqueId(), member.name(), kLeftLine);
    return;
  }
  Broadcast(kSendRemovePlayer, {member.uniqueId(), member.name()});
}

// onResult runs at most once, and not at all when the request gets no answer, so a caller needs
// its own flag to tell a rejection from a failure.
engine::Task ChatManager::CheckWord(std::string text,
                                    std::function<void(bool, std::string)> onResult) {
  if (okWords.contains(text)) {
    onResult(true, text);
    co_return;
  }
  if (ngWords.contains(text)) {
    onResult(false, text);
    co_return;
  }
  auto* request = object().AddComponent<ConnectorExexCheckWord>();
  bool answered = false;
  engine::Task connect = request->Connect(
      text, [&answered] { answered = true; }, false);
  co_await connect;
  // Both results are copied out before the component that holds them is destroyed.
  const bool ok = request->isResultOk();
  const std::string accepted = request->resultText().value_or(std::string());
  engine::Object::Destroy(request);
  // A failed request is on its way to the error scene: nothing is decided.
  if (!answered) co_return;
  if (ok) {
    // An acceptance is remembered under the server's form, a rejection under the text as written.
    okWords.insert(accepted);
    onResult(true, accepted);
  } else {
    ngWords.insert(text);
    onResult(false, text);
  }
}

engine::Task ChatManager::SendTask() {
  while (!messageQueue.empty()) {
    const std::string text = messageQueue.front();
    messageQueue.pop_front();
    ResultCallback onResult = std::move(callbacks_.front());
    callbacks_.pop_front();
    bool decided = false;
    bool ok = false;
    std::string checked;
    engine::Task check = CheckWord(text, [&](bool accepted, std::string form) {
      decided = true;
      ok = accepted;
      checked = std::move(form);
    });
    co_await check;
    if (!decided) {
      // An undecided check empties the whole queue, and none of the dropped callbacks run.
      messageQueue.clear();
      callbacks_.clear();
      co_return;
    }
    if (!ok) {
      // The texts queued behind a rejected one are dropped without a word.
      messageQueue.clear();
      callbacks_.clear();
      if (onResult) onResult(checked, SendResult::Rejected);
      co_return;
    }
    // Time spent in the word check counts towards the spacing: with nextSendTime at 12.0 and the
    // clock at 11.4, 0.6 s remain.
    if (engine::Time::time() < nextSendTime) {
      co_await engine::Seconds(nextSendTime - engine::Time::time());
    }
    const double now = engine::Time::time();
    // A send before breakChainTime lengthens the chain, a later one restarts it at 1. With the
    // defaults of 3 s and 5, the sixth line in such a row makes chainCnt 6 and is hidden in a
    // nationwide room. Hidden and failed sends move breakChainTime too.
    chainCnt = now < breakChainTime ? chainCnt + 1 : 1;
    const bool hide = CurrentLobbyMode::isZenkoku() && chainCnt > chainMax;
    const bool sent = Send(checked, hide);
    nextSendTime = engine::Time::time() + kSendSpacing;
    breakChainTime = engine::Time::time() + chainInterval;
    if (onResult) onResult(checked, sent ? SendResult::Sent : SendResult::NotSent);
  }
}

// A hidden line returns true like one that went out, so SendTask reports it as Sent.
bool ChatManager::Send(std::string text, bool hide) {
  text = CutToUnits(text, SEND_MESSAGE_MAX);
  if (IsOffline() || hide) {
    Queue(RPCManager::GetUniqueId(), userName, std::move(text), false);
    return true;
  }
  if (!IsConnected()) return false;
  return RPCManager::instance()->net().Call(kSendChat, engine::net::CallTarget::All,
                                            {text, userName});
}

// The speaker's id comes from the sender's nickname, not from an argument. The text is cut on
// arrival as well as in Send, so the limit holds whatever a call carries.
void ChatManager::SendChatRPC(const engine::net::NetCall& call, const std::string& text) {
  if (call.sender == nullptr) return;
  const std::optional<std::int32_t> id = PlayerInfo::ParseUniqueId(call.sender->nickname);
  if (!id) return;
  Queue(*id, CutToUnits(SpeakerName(call, *id), SEND_MESSAGE_MAX),
        CutToUnits(text, SEND_MESSAGE_MAX), false);
}

void ChatManager::ReceiveSystemLine(std::int32_t uniqueId, const std::string& name,
                                    std::string_view line) {
  Queue(uniqueId, name, std::string(line), true);
}

// call.sender must not be null; SendChatRPC has checked it. NPC records are passed over even when
// the id matches, and with neither a record nor the property the name is empty.
std::string ChatManager::SpeakerName(const engine::net::NetCall& call, std::int32_t uniqueId) {
  if (const RoomManager* rooms = RPCManager::HasInstance() ? RPCManager::Rooms() : nullptr) {
    for (const RoomManager::Records* list : {&rooms->players, &rooms->audiences}) {
      for (const auto& record : *list) {
        if (record && !record->isNpc() && record->uniqueId() == uniqueId) return record->name();
      }
    }
  }
  return Props::String(call.sender->properties, PlayerInfo::CUSTOM_PROP_KEY_NAME).value_or("");
}

void ChatManager::Queue(std::int32_t uniqueId, std::string name, std::string message, bool system) {
  messageInfoQueue.push_back(
      {uniqueId, std::move(name), std::move(message), engine::LocalClock::NowTicks(), system});
}

void ChatManager::Broadcast(std::string_view method, const engine::net::CallArgs& args) {
  if (!IsConnected()) return;
  RPCManager::instance()->net().Call(method, engine::net::CallTarget::All, args);
}

bool ChatManager::IsOffline() const {
  return RPCManager::IsOfflineMode();
}

bool ChatManager::IsConnected() const {
  return RPCManager::HasInstance() && RPCManager::instance()->net().InRoom();
}

}  // namespace daifugo
