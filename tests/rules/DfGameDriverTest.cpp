// Headless driver: plays rounds under every preset of the rule matrix with 2 to 5 players and
// checks the engine's invariants after every step.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "EngineTestSupport.h"
#include "rules/DfGame.h"

namespace daifugo {
namespace {

using test::RandomListener;

constexpr int kRoundsPerGame = 3;
constexpr int kStepLimitPerRound = 20000;

// Plays `rounds` rounds; returns the first broken invariant or escaped error, else "".
std::string PlayGame(const DfRule& baseRule, int playerNum, uint64_t seed, int rounds) {
  DfRule rule = baseRule;
  rule.playerNum = playerNum;
  DfGame game;
  RandomListener listener(seed, 20);
  listener.game = &game;
  std::string failure;
  listener.afterEvent = [&] {
    if (!failure.empty()) return;
    if (game.phaseStack.empty() && game.roundCount == 0) return;
    failure = test::CheckCardsConserved(game);
  };
  try {
    game.init(rule, &listener);
    int finished = 0;
    int steps = 0;
    while (finished < rounds) {
      const DfGame::Phase phase = game.process();
      if (!failure.empty()) return "after " + DfGame::PhaseName(phase) + ": " + failure;
      failure = test::CheckCardsConserved(game);
      if (!failure.empty()) return "after " + DfGame::PhaseName(phase) + ": " + failure;
      if (phase == DfGame::Phase::END_ROUND) {
        // END_ROUND has run; the ranks of the round just played are still in place.
        const std::string ranks = test::CheckRanksComplete(game);
        if (!ranks.empty()) return "round " + std::to_string(game.roundCount) + ": " + ranks;
        ++finished;
        steps = 0;
        // The next round starts as the table does it: a new init with a new seed.
        game.init(rule, &listener);
      }
      if (++steps > kStepLimitPerRound) return "round does not end";
    }
  } catch (const std::exception& e) {
    return std::string("error: ") + e.what();
  }
  return "";
}

TEST(DfGameDriverTest, EveryPresetPlaysWholeRoundsWithInvariants) {
  uint64_t seed = 1;
  for (const test::RulePreset& preset : test::RuleMatrix()) {
    for (int players = 2; players <= 5; ++players) {
      const std::string failure = PlayGame(preset.rule, players, seed++, kRoundsPerGame);
      EXPECT_EQ(failure, "") << preset.name << ", " << players << " players, seed " << seed - 1;
    }
  }
}

TEST(DfGameDriverTest, SameSeedAndAnswersGiveTheSameGame) {
  auto play = [](uint64_t seed) {
    DfRule rule = test::RuleMatrix().back().rule;
    DfGame game;
    RandomListener listener(seed);
    listener.game = &game;
    listener.recordEvents = true;
    game.init(rule, &listener);
    for (int i = 0; i < 3000; ++i) {
      if (game.process() == DfGame::Phase::END_ROUND) game.init(rule, &listener);
    }
    return std::make_pair(listener.events, game.CreateResumeData());
  };
  EXPECT_EQ(play(7), play(7));
  EXPECT_NE(play(7).first, play(8).first);
}

// A seat's own meld named to the engine is laid as its copy would be: the same replay log
// and the same events, round for round, under every preset.
TEST(DfGameDriverTest, AnOwnMeldNamedPlaysAsItsCopy) {
  auto play = [](const DfRule& baseRule, int players, uint64_t seed, bool answerOwn) {
    DfRule rule = baseRule;
    rule.playerNum = players;
    DfGame game;
    RandomListener listener(seed, 20);
    listener.game = &game;
    listener.recordEvents = true;
    listener.answerOwn = answerOwn;
    std::vector<std::vector<uint8_t>> logs;
    game.init(rule, &listener);
    while (logs.size() < static_cast<size_t>(kRoundsPerGame)) {
      if (game.process() != DfGame::Phase::END_ROUND) continue;
      logs.push_back(game.CreateResumeData());
      game.init(rule, &listener);
    }
    return std::make_pair(listener.events, logs);
  };
  uint64_t seed = 500;
  for (const test::RulePreset& preset : test::RuleMatrix()) {
    for (int players = 2; players <= 5; ++players) {
      EXPECT_EQ(play(preset.rule, players, seed, true), play(preset.rule, players, seed, false))
          << preset.name << ", " << players << " players, seed " << seed;
      ++seed;
    }
  }
}

}  // namespace
}  // namespace daifugo
