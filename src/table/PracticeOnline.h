// Online play as a practice table sees it: offline, the user as master of a standalone table,
// the practice seats as its players. A finished round leaves the table out of game until the
// user's ready starts the next one at once. Installed by the table for the scene's lifetime.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "services/AbsentOnlinePlay.h"
#include "services/RoomMember.h"

namespace daifugo::table {

class PracticeOnline : public services::AbsentOnlinePlay {
 public:
  // The user's id at a table run with no account (checks of the table alone).
  static constexpr std::int32_t kUserIdWithoutAccount = 1;

  services::LobbyMode Mode() const override { return services::LobbyMode::Standalone; }
  // The lobby's choice stays what the settings read.
  services::LobbyMode LobbyModeChosen() const override {
    return behind ? behind->LobbyModeChosen() : AbsentOnlinePlay::LobbyModeChosen();
  }
  std::int32_t GetUniqueId() const override { return userId; }
  bool IsMasterClient() const override { return true; }
  bool IsInGame() const override { return inGame_; }
  bool IsCreatedPlayers() const override { return true; }
  void FinishRound() override { inGame_ = false; }
  void StartGameSyncOtherPlayers() override { inGame_ = true; }
  void StartGameRequest() override { inGame_ = true; }
  void StartGameRPC() override { inGame_ = true; }
  // The match ends for the game result: nothing to resume.
  void GoToGameResult() override;
  // Leaving the table leaves the room of the online play behind it (the lobby's offline
  // room); without one the leave is done at once.
  void LeaveRoom(std::function<void(int resultCode)> onFinish) override;
  bool IsOfflineMode() const override { return true; }
  std::optional<services::RoomSummary> RoomInfo() const override { return room; }
  std::vector<services::RoomMember*> Players() const override { return players; }
  engine::Event<>& onUpdatePlayerInfo() override { return roster_; }

  // The account's user id.
  std::int32_t userId = kUserIdWithoutAccount;
  std::vector<services::RoomMember*> players;
  std::optional<services::RoomSummary> room;
  services::OnlinePlay* behind = nullptr;

 private:
  engine::Event<> roster_;
  bool inGame_ = true;
};

}  // namespace daifugo::table
