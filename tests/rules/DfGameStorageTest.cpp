// A new game may take over the seats and the log of an earlier engine (self-play does so for
// every game). The game must play exactly as on a new engine: the same replay log round for
// round, whatever rule and table size the earlier game had.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "rules/DfGame.h"

namespace daifugo {
namespace {

using test::RandomListener;

constexpr int kRounds = 3;  // rounds 2 and 3 run the exchange and the reality shuffle

// Plays kRounds rounds of a game already taken care of by `game` and returns every round's
// replay log.
std::vector<std::vector<uint8_t>> PlayGame(DfGame& game, const DfRule& rule, uint64_t seed) {
  RandomListener listener(seed);
  listener.game = &game;
  std::vector<std::vector<uint8_t>> logs;
  game.init(rule, &listener);
  for (int round = 0; round < kRounds; ++round) {
    int steps = 0;
    while (game.process() != DfGame::Phase::END_ROUND) {
      if (++steps > 100000) throw std::runtime_error("round does not end");
    }
    logs.push_back(game.CreateResumeData());
    if (round + 1 < kRounds) game.init(rule, &listener);
  }
  game.ClearReference();
  return logs;
}

TEST(DfGameStorageTest, GameOnTakenStoragePlaysAsOnANewEngine) {
  const std::vector<test::RulePreset> presets = test::RuleMatrix(4);
  uint64_t seed = 11;
  for (size_t p = 0; p < presets.size(); p += 3) {
    const test::RulePreset& later = presets[p];
    struct Earlier {
      const test::RulePreset& preset;
      int seats;
      int laterSeats;
    };
    // Another rule at more seats, at fewer, and the same rule (its kept form is reused).
    const Earlier earliers[] = {{presets[(p + 7) % presets.size()], 5, 4},
                                {presets[(p + 5) % presets.size()], 3, 5},
                                {later, 4, 4}};
    for (const Earlier& e : earliers) {
      const test::RulePreset& earlier = e.preset;
      const int earlierSeats = e.seats;
      const int laterSeats = e.laterSeats;
      SCOPED_TRACE(earlier.name + " then " + later.name + ", seats " +
                   std::to_string(earlierSeats) + " then " + std::to_string(laterSeats));
      DfRule earlierRule = earlier.rule;
      earlierRule.playerNum = earlierSeats;
      DfRule laterRule = later.rule;
      laterRule.playerNum = laterSeats;
      ++seed;

      DfGame first;
      PlayGame(first, earlierRule, seed * 31);
      DfGame reused;
      reused.TakeStorageOf(first);
      EXPECT_TRUE(first.players.empty());
      const auto reusedLogs = PlayGame(reused, laterRule, seed);

      DfGame fresh;
      const auto freshLogs = PlayGame(fresh, laterRule, seed);
      ASSERT_EQ(reusedLogs.size(), freshLogs.size());
      for (size_t round = 0; round < freshLogs.size(); ++round) {
        EXPECT_EQ(reusedLogs[round], freshLogs[round]) << "round " << round + 1;
      }
    }
  }
}

}  // namespace
}  // namespace daifugo
