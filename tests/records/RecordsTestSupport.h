#pragma once
// Stand-ins the records tests share: room members, an online play that answers the lobby
// mode and the user's id, a finished engine whose seats hold given ranks, and a fixed clock.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/LocalClock.h"
#include "rules/DfGame.h"
#include "services/AbsentOnlinePlay.h"
#include "services/OnlinePlay.h"
#include "services/RoomMember.h"

namespace daifugo::testing {

class FakeMember : public services::RoomMember {
 public:
  FakeMember(std::int32_t id, std::int32_t seat, std::string name, std::int32_t point = 0)
      : id_(id), seat_(seat), name_(std::move(name)), point_(point) {}

  std::int32_t uniqueId() const override { return id_; }
  std::int32_t dfId() const override { return seat_; }
  const std::string& name() const override { return name_; }
  std::shared_ptr<engine::Texture> icon() const override { return nullptr; }
  std::int32_t point() const override { return point_; }
  bool isOnline() const override { return true; }
  bool isReady() const override { return false; }
  bool openTefuda() const override { return false; }
  int voiceChat() const override { return 0; }
  std::int32_t netPlayer() const override { return 0; }
  engine::Event<>& onChange() override { return change_; }

  std::int32_t id_;
  std::int32_t seat_;
  std::string name_;
  std::int32_t point_;

 private:
  engine::Event<> change_;
};

// Computer players carry ids above the floor.
inline constexpr std::int32_t Npc(int n) {
  return services::RoomMember::kNpcIdFloor + 1 + n;
}

class FakeOnline : public services::AbsentOnlinePlay {
 public:
  services::LobbyMode Mode() const override { return mode; }
  std::int32_t GetUniqueId() const override { return userId; }
  bool IsMasterClient() const override { return master; }
  std::string RoomPassword() const override { return password; }

  services::LobbyMode mode = services::LobbyMode::Zenkoku;
  std::string password;
  std::int32_t userId = 100;
  bool master = true;
};

inline std::vector<services::RoomMember*> Pointers(std::vector<FakeMember>& members) {
  std::vector<services::RoomMember*> out;
  for (FakeMember& m : members) out.push_back(&m);
  return out;
}

// An engine after a round: seats 0..n-1 with these ranks, and last round's ranks per seat
// (NONE: none).
inline std::unique_ptr<DfGame> FinishedGame(const std::vector<DfGameRank>& ranks,
                                            const std::vector<DfGameRank>& previous = {},
                                            int roundCount = 1) {
  auto game = std::make_unique<DfGame>();
  game->rule.playerNum = static_cast<std::int32_t>(ranks.size());
  game->roundCount = roundCount;
  for (std::size_t i = 0; i < ranks.size(); ++i) {
    game->players.push_back(std::make_unique<DfPlayer>(static_cast<int>(i)));
    game->players.back()->rank = ranks[i];
  }
  for (std::size_t i = 0; i < previous.size(); ++i) {
    if (previous[i] != DfGameRank::NONE) {
      game->playersRankZenkai.emplace_back(previous[i], game->players[i].get());
    }
  }
  return game;
}

// Fixes the local clock at a date-time for the life of the object.
class FixedClock {
 public:
  explicit FixedClock(std::int64_t ticks) { Set(ticks); }
  ~FixedClock() { engine::LocalClock::SetSource(nullptr); }
  void Set(std::int64_t ticks) {
    now_ = ticks;
    engine::LocalClock::SetSource([this] { return now_; });
  }
  // 2026-12-19 13:04:05 local.
  static constexpr std::int64_t kSample = 639'332'822'450'000'000;

 private:
  std::int64_t now_ = 0;
};

}  // namespace daifugo::testing
