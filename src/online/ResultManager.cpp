#include "online/ResultManager.h"

#include <algorithm>

#include "engine/net/NetClient.h"
#include "online/HubMatch.h"
#include "online/RPCManager.h"
#include "online/RoomManager.h"
#include "services/Records.h"
#include "services/Screens.h"
#include "services/Services.h"

namespace daifugo {

RoomManager& ResultManager::roomManager() const {
  return *GetComponent<RoomManager>();
}

void ResultManager::StartGameSyncOtherPlayers() {
  RPCManager* hub = GetComponent<RPCManager>();
  if (hub->net().IsOfflineMode()) {
    roomManager().StartGame();
    StartGameWithRoundRPC(GetRoundCountNext());
    return;
  }
  StopGameSyncOtherPlayers();
  unreadySince_.clear();
  wait_ = WaitForReadyOtherPlayer();
}

engine::Task ResultManager::WaitForReadyOtherPlayer() {
  PlayerInfo::UpdateReadyOwn(GetComponent<RPCManager>()->net(), true);
  // The others' presses come from other processes: the countdown is on the wall clock (the
  // hub's, which tests set), never a headless run's racing frame clock.
  const RPCManager* hub = GetComponent<RPCManager>();
  while (!IsReadyOrLateAll(static_cast<double>(hub->NowTicks()) / kTicksPerSecond)) {
    co_await engine::NextFrame();
  }
  StartGameRequest();
}

bool ResultManager::IsReadyAll() const {
  const auto& players = roomManager().players;
  return std::all_of(players.begin(), players.end(),
                     [](const RoomManager::Record& r) { return !r->isOnline() || r->isReady(); });
}

bool ResultManager::IsReadyOrLateAll(double now) {
  bool all = true;
  for (const RoomManager::Record& r : roomManager().players) {
    if (!r->isOnline() || r->isReady()) {
      unreadySince_.erase(r->uniqueId());
      continue;
    }
    const double since = unreadySince_.try_emplace(r->uniqueId(), now).first->second;
    if (now - since < kReadySeconds) all = false;
  }
  return all;
}

void ResultManager::StartGameRequest() {
  engine::net::NetClient& net = GetComponent<RPCManager>()->net();
  if (!net.IsConnected()) return;
  net.Call("StartGameWithRoundRPC", engine::net::CallTarget::All, {GetRoundCountNext()});
}

std::int32_t ResultManager::GetRoundCountNext() const {
  const RPCManager* hub = GetComponent<RPCManager>();
  if (hub == nullptr || hub->gameManager == nullptr) return 0;
  if (!hub->gameManager->HasGame()) return 1;
  return hub->gameManager->RoundCount() + 1;
}

void ResultManager::StartGameWithRoundRPC(std::int32_t roundCount) {
  // No announcement can take this client past its own next round.
  const std::int32_t next = GetRoundCountNext();
  roundCountNow = std::max(roundCountNow, std::min(roundCount, next));
  // Every client that sees everyone ready announces the round, so one announcement can arrive
  // after the round it started has been played here: that one starts nothing.
  if (roundCount < next) return;
  StartGameRPC();
}

void ResultManager::StartGameRPC() {
  wait_.Stop();
  if (RPCManager::isIdle()) return;
  PlayerInfo::UpdateReadyOwn(GetComponent<RPCManager>()->net(), false);
  RPCManager::StartRound();
}

void ResultManager::StopGameSyncOtherPlayers() {
  wait_.Stop();
}

void ResultManager::GoToGameResult() {
  DisconnectGame();
  services::Services::Record().ClearResumeData();
  services::Services::Screen().LoadLevel("GameResult", false, false);
}

void ResultManager::DisconnectGame() {
  wait_.Stop();
  RoomManager::LeaveLobby();
}

}  // namespace daifugo
