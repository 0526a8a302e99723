/*
 * Builds the table that binds each networked method name to a handler and to a flag saying whether
 * only the master client may send it. A handler first checks the argument types, then, where
 * members other than the master may call, checks the sender against the roster or against the id
 * it claims. Only after that does it look up the room or result manager and pass the values on. A
 * call that fails a check goes to Refuse and changes nothing, and a call that arrives while the
 * manager is absent is dropped without a report.
 */
#include "online/OnlineCalls.h"

#include <exception>

#include "online/PlayerInfo.h"
#include "online/RPCManager.h"
#include "online/ResultManager.h"
#include "online/RoomManager.h"
#include "services/GameServer.h"
#include "services/Services.h"

namespace daifugo {
namespace {

using engine::net::Bytes;
using engine::net::NetCall;

// A refused or damaged call is reported, never logged as an error: an error in a room ends
// online play, and a hostile member must not be able to end another's.
void Refuse(const NetCall& call, const std::string& why) {
  services::Services::Server().AddBugLog("networked call " + call.method + " from actor " +
                                         std::to_string(call.senderActor) + " refused: " + why);
}

// Zero stands for "no usable id": it comes back when the call has no sender and when the nickname
// is not a whole number, such as "12a".
std::int32_t SenderId(const NetCall& call) {
  return call.sender ? PlayerInfo::ParseUniqueId(call.sender->nickname).value_or(0) : 0;
}

// A sender that is a seated human of the roster.
bool IsSeated(const NetCall& call) {
  RoomManager* rooms = RPCManager::Rooms();
  const std::int32_t id = SenderId(call);
  // Id 0 is turned away before the search, because a roster entry filled from an unreadable
  // nickname also carries 0 and would otherwise match.
  if (rooms == nullptr || id == 0) return false;
  // Only the seated list is searched, so a spectator is not seated, and a match on a computer
  // player's entry does not count either.
  for (const auto& r : rooms->players) {
    if (r->uniqueId() == id && !r->isNpc()) return true;
  }
  return false;
}

}  // namespace

// Nothing here touches the hub. The managers are looked up inside the handlers, when a call
// arrives, so the table can be built before they exist and holds no pointer that could go stale.
std::vector<OnlineCalls::Declared> OnlineCalls::List() {
  std::vector<Declared> calls;
  calls.push_back({"NotifyBlock", true, [](const NetCall& call) {
                     // This check must stay ahead of std::get and the indexing below: it guards
                     // both the argument count and the held type, and std::get throws on a type
                     // mismatch.
                     if (!ArgsAre<std::int32_t>(call.args)) return Refuse(call, "arguments");
                     // An exception from the roster ends as a refusal here instead of travelling
                     // up into the code that delivers calls.
                     try {
                       if (auto* r = RPCManager::Rooms())
                         r->NotifyBlock(std::get<std::int32_t>(call.args[0]));
                     } catch (const std::exception& e) {
                       Refuse(call, e.what());
                     }
                   }});
  calls.push_back({"StartGameRPC", true, [](const NetCall& call) {
                     // With an empty type list the call must carry no arguments at all: the size
                     // has to be 0, and the fold over nothing is true.
                     if (!ArgsAre<>(call.args)) return Refuse(call, "arguments");
                     if (auto* r = RPCManager::Results()) r->StartGameRPC();
                   }});
  calls.push_back({"SuccessJoinRoomRPC", true, [](const NetCall& call) {
                     if (!ArgsAre<std::string, std::string>(call.args)) {
                       return Refuse(call, "arguments");
                     }
                     if (auto* r = RPCManager::Rooms()) {
                       r->SuccessJoinRoomRPC(std::get<std::string>(call.args[0]),
                                             std::get<std::string>(call.args[1]));
                     }
                   }});
  calls.push_back({"AddPlayDataRPC", true, [](const NetCall& call) {
                     if (!ArgsAre<Bytes>(call.args)) return Refuse(call, "arguments");
                     // The bytes come from another machine, so the handler is ready for a decoding
                     // exception and reports its text through Refuse.
                     try {
                       if (auto* r = RPCManager::Rooms())
                         r->AddPlayDataRPC(std::get<Bytes>(call.args[0]));
                     } catch (const std::exception& e) {
                       Refuse(call, e.what());
                     }
                   }});
  calls.push_back({"UpdatePlayerInfoToClientRPC", true, [](const NetCall& call) {
                     if (!ArgsAre<std::string>(call.args)) return Refuse(call, "arguments");
                     try {
                       if (auto* r = RPCManager::Rooms()) {
                         r->UpdatePlayerInfoToClientRPC(std::get<std::string>(call.args[0]));
                       }
                     } catch (const std::exception& e) {
                       Refuse(call, e.what());
                     }
                   }});
  // Not limited to the master, since the request comes from the spectator who wants a seat; the
  // handler therefore compares the claimed id with the sender.
  calls.push_back({"ChangeFromAudienceRPC", false, [](const NetCall& call) {
                     if (!ArgsAre<std::int32_t, std::int32_t>(call.args)) {
                       return Refuse(call, "arguments");
                     }
                     const std::int32_t audience = std::get<std::int32_t>(call.args[0]);
                     // The first argument must equal the id in the sender's nickname: from
                     // nickname "42" the value 42 goes on and 43 is refused.
                     if (audience != SenderId(call)) return Refuse(call, "not the spectator");
                     if (auto* r = RPCManager::Rooms()) {
                       r->ChangeFromAudienceRPC(audience, std::get<std::int32_t>(call.args[1]));
                     }
                   }});
  calls.push_back({"OnResultChangeFromAudienceRPC", true, [](const NetCall& call) {
                     if (!ArgsAre<bool>(call.args)) return Refuse(call, "arguments");
                     if (auto* r = RPCManager::Rooms())
                       r->OnResultChangeFromAudienceRPC(std::get<bool>(call.args[0]));
                   }});
  calls.push_back({"ChangeToAudienceRPC", false, [](const NetCall& call) {
                     if (!ArgsAre<std::int32_t>(call.args)) return Refuse(call, "arguments");
                     const std::int32_t id = std::get<std::int32_t>(call.args[0]);
                     // Same comparison as for leaving the audience, so one member cannot move
                     // another out of a seat by naming that member's id.
                     if (id != SenderId(call)) return Refuse(call, "not the member");
                     if (auto* r = RPCManager::Rooms()) r->ChangeToAudienceRPC(id);
                   }});
  calls.push_back({"UpdateScoreRPC", true, [](const NetCall& call) {
                     if (!ArgsAre<std::string>(call.args)) return Refuse(call, "arguments");
                     try {
                       if (auto* r = RPCManager::Rooms())
                         r->UpdateScoreRPC(std::get<std::string>(call.args[0]));
                     } catch (const std::exception& e) {
                       Refuse(call, e.what());
                     }
                   }});
  calls.push_back({"StartGameWithRoundRPC", false, [](const NetCall& call) {
                     if (!ArgsAre<std::int32_t>(call.args)) return Refuse(call, "arguments");
                     // Any seated human may ask for the start, not just the master; spectators are
                     // refused before the result manager hears of it.
                     if (!IsSeated(call)) return Refuse(call, "not a seated member");
                     if (auto* r = RPCManager::Results()) {
                       r->StartGameWithRoundRPC(std::get<std::int32_t>(call.args[0]));
                     }
                   }});
  return calls;
}

}  // namespace daifugo
