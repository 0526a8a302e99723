// Online play as a practice table sees it: offline, the user as master of a standalone table,
// the practice seats as its players. Installed by the table for the scene's lifetime.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "services/OnlinePlay.h"
#include "services/RoomMember.h"

namespace daifugo::table {

class PracticeOnline : public services::OnlinePlay {
 public:
  static constexpr std::int32_t kUserId = 1;

  services::LobbyMode Mode() const override { return services::LobbyMode::Standalone; }
  std::int32_t GetUniqueId() const override { return kUserId; }
  bool IsMasterClient() const override { return true; }
  bool IsInGame() const override { return true; }
  bool IsOfflineMode() const override { return true; }
  std::optional<services::RoomSummary> RoomInfo() const override { return room; }
  std::vector<services::RoomMember*> Players() const override { return players; }
  engine::Event<>& onUpdatePlayerInfo() override { return roster_; }

  std::vector<services::RoomMember*> players;
  std::optional<services::RoomSummary> room;

 private:
  engine::Event<> roster_;
};

}  // namespace daifugo::table
