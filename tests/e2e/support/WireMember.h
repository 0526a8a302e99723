#pragma once
// A member of a room that is no daifugo client: it speaks the relay's wire directly, sits down
// in the first room its lobby lists and says it is ready. The hostile members of the online
// table tests build on it.

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "online/PlayerInfo.h"
#include "relay/RelayHarness.h"
#include "table/GameManager.h"
#include "table/TableCallPayload.h"
#include "wire/OnlineTicket.h"

namespace e2e {

class WireMember {
 public:
  WireMember(std::uint16_t relayPort, const char* id, const std::string& secret)
      : client_(relayPort, id) {
    client_.autoSceneLoad = true;
    client_.client.SetTicket(engine::net::wire::OnlineTicket::Sign(id, secret));
  }

  bool JoinTheRoomOf(const std::string& lobby) {
    if (!relaytest::ConnectToLobby(client_, lobby)) return false;
    const bool listed = Pump([&] { return !client_.lastList.empty(); }, 10);
    if (!listed || !client_.client.JoinRoom(client_.lastList.front().name)) return false;
    if (!Pump([&] { return client_.client.InRoom(); }, 10)) return false;
    daifugo::PlayerInfo::UpdateReadyOwn(client_.client, true);
    return true;
  }
  std::string Events() const {
    std::string text;
    for (const std::string& e : client_.events) {
      if (e.rfind("call:", 0) != 0) text += e + " ";
    }
    return text;
  }
  // Dropped by the master's request, not by a timeout or a fault of its own.
  bool Dropped() const {
    const int cause = static_cast<int>(engine::net::DisconnectCause::ClosedByMaster);
    return client_.Has("disconnected:" + std::to_string(cause));
  }

 protected:
  bool Pump(const std::function<bool()>& done, double seconds) {
    return relaytest::PumpUntil({&client_}, done,
                                std::chrono::milliseconds(static_cast<int>(seconds * 1000)));
  }
  // The action id of a seat's decision the table sent, none for any other call.
  static std::optional<std::int32_t> DecisionActionId(const engine::net::NetCall& call) {
    using daifugo::table::GameManager;
    const bool decision = call.method == GameManager::kEnqueueMeld ||
                          call.method == GameManager::kEnqueuePass ||
                          call.method == GameManager::kEnqueueCards;
    const auto* payload =
        decision && call.args.size() == 1 ? std::get_if<std::string>(&call.args.front()) : nullptr;
    if (payload == nullptr) return std::nullopt;
    try {
      daifugo::table::TableCallPayload reader(*payload);
      return reader.ReadActionId();
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }

  relaytest::RecordingClient client_;
  std::size_t seen_ = 0;
};

}  // namespace e2e
