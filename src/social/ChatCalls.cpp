/*
 * Builds the declarations through which networked chat calls reach the hub's ChatManager. A
 * handler checks the argument types first, then the roster for a member's line, and looks up the
 * chat last. A call that fails a check goes to Refuse, while a valid one is dropped silently when
 * there is no chat.
 */
#include "social/ChatCalls.h"

#include <optional>
#include <string>

#include "online/PlayerInfo.h"
#include "online/RPCManager.h"
#include "online/RoomManager.h"
#include "services/GameServer.h"
#include "services/Services.h"
#include "social/ChatManager.h"

namespace daifugo {
namespace {

using engine::net::NetCall;

// Refused calls go to the bug report: an error logged in a room would end online play.
void Refuse(const NetCall& call, const std::string& why) {
  services::Services::Server().AddBugLog("networked call " + call.method + " from actor " +
                                         std::to_string(call.senderActor) + " refused: " + why);
}

// A chat line counts only from a member the room's roster holds: the master never seats a
// refused stranger, so his lines are shown nowhere.
bool FromAdmittedMember(const NetCall& call) {
  if (call.sender == nullptr) return false;
  const RoomManager* rooms = RPCManager::HasInstance() ? RPCManager::Rooms() : nullptr;
  // Without a room manager there is no roster to compare with, so the line passes.
  if (rooms == nullptr) return true;
  // A nickname that does not parse as a user id cannot match a roster entry and counts as a
  // stranger's.
  const std::optional<std::int32_t> id = PlayerInfo::ParseUniqueId(call.sender->nickname);
  return id.has_value() && rooms->IsAdmitted(*id);
}

// The handler keeps line as a view, so the text must outlive the table; the constants passed by
// List do. The name is cut here because ReceiveSystemLine queues it as it comes.
OnlineCalls::Declared SystemLine(std::string_view method, std::string_view line) {
  return {std::string(method), true, [line](const NetCall& call) {
            if (!OnlineCalls::ArgsAre<std::int32_t, std::string>(call.args)) {
              return Refuse(call, "arguments");
            }
            if (ChatManager* chat = ChatManager::instance()) {
              const std::string& name = std::get<std::string>(call.args[1]);
              chat->ReceiveSystemLine(std::get<std::int32_t>(call.args[0]),
                                      ChatManager::CutToUnits(name, ChatManager::SEND_MESSAGE_MAX),
                                      line);
            }
          }};
}

}  // namespace

std::vector<OnlineCalls::Declared> ChatCalls::List() {
  std::vector<OnlineCalls::Declared> calls;
  // The second argument, the sender's own name, must be a string but is not passed on: the chat
  // shows the name SpeakerName finds.
  calls.push_back({std::string(ChatManager::kSendChat), false, [](const NetCall& call) {
                     if (!OnlineCalls::ArgsAre<std::string, std::string>(call.args)) {
                       return Refuse(call, "arguments");
                     }
                     if (!FromAdmittedMember(call)) return Refuse(call, "not a member");
                     if (ChatManager* chat = ChatManager::instance()) {
                       chat->SendChatRPC(call, std::get<std::string>(call.args[0]));
                     }
                   }});
  calls.push_back(SystemLine(ChatManager::kSendAddPlayer, ChatManager::kJoinedLine));
  calls.push_back(SystemLine(ChatManager::kSendAddAudience, ChatManager::kAudienceLine));
  calls.push_back(SystemLine(ChatManager::kSendRemovePlayer, ChatManager::kLeftLine));
  return calls;
}

}  // namespace daifugo
