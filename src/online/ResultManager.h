#pragma once
// The ready synchronisation before each round of a room, without a coordinator: each client
// publishes its own ready flag, watches everybody's, and announces the start with the round
// count it expects; whatever arrives first starts the round everywhere. Also the way out of a
// room to the result screen.

#include <cstdint>
#include <map>

#include "engine/Component.h"
#include "engine/Task.h"

namespace daifugo {

class RoomManager;

class ResultManager : public engine::Component {
 public:
  // The highest round count announced so far.
  std::int32_t roundCountNow = 0;

  void StartGameSyncOtherPlayers();
  bool IsWaiting() const { return wait_.isRunning(); }
  // The waiting room's countdown after the own ready press: a seated member who is still not
  // ready when it has run out counts as gone.
  static constexpr double kReadySeconds = 10;
  static constexpr double kTicksPerSecond = 1e7;  // the hub's clock counts 100 ns ticks

  // Every seated member is offline or ready.
  bool IsReadyAll() const;
  // As IsReadyAll, but a member seen not ready for kReadySeconds of this wait counts as gone;
  // notes now whom it sees not ready. A new wait forgets them.
  bool IsReadyOrLateAll(double now);
  void StartGameRequest();
  std::int32_t GetRoundCountNext() const;
  // An announcement from a seated member, its count clamped to this client's next round.
  void StartGameWithRoundRPC(std::int32_t roundCount);
  void StartGameRPC();
  void StopGameSyncOtherPlayers();
  void GoToGameResult();
  void DisconnectGame();

 private:
  engine::Task WaitForReadyOtherPlayer();
  RoomManager& roomManager() const;

  engine::Task wait_;
  // User id -> when this wait first saw the member not ready.
  std::map<std::int32_t, double> unreadySince_;
};

}  // namespace daifugo
