// The hot paths of the rules engine allocate nothing once their lists have grown: a draw of
// the seeded random source, a legality test of a hand's melds, and (but for a list growing
// now and then) the turns of self-play.
// The program counts allocations by replacing the global allocation functions, so it is a
// program of its own.
#include <gtest/gtest.h>

#include <vector>

#include "AllocationCounter.h"
#include "rules/DfAI.h"
#include "rules/DfAISelfPlay.h"
#include "rules/DfGame.h"
#include "rules/DfRule.h"
#include "rules/EngineTestSupport.h"
#include "rules/RandomRecycle.h"

namespace daifugo {
namespace {

using test::AllocationsOf;

TEST(NoHeapAllocation, RandomDraws) {
  RandomRecycle random(12345);
  int32_t sum = 0;
  EXPECT_EQ(AllocationsOf([&] {
              for (int i = 0; i < 10000; ++i) sum += random.Next(13) + random.NextRaw() % 2;
            }),
            0);
  EXPECT_GT(sum, 0);
}

// A dealt round-1 engine waiting at the lead's first turn, under the default rule and under
// every option the legality test reads.
TEST(NoHeapAllocation, LegalityTestOfAHand) {
  for (const test::RulePreset& preset : {test::RulePreset{"defaults", DfRule()},
                                         test::RulePreset{"all on", test::AllOptionsRule()}}) {
    SCOPED_TRACE(preset.name);
    const DfRule& rule = preset.rule;
    DfGame game;
    test::ScriptedListener listener;
    listener.game = &game;
    game.init(rule, &listener);
    DfGame::Phase phase{};
    for (int i = 0; i < 100 && (phase = game.process()) != DfGame::Phase::ACTION; ++i) {
    }
    ASSERT_EQ(phase, DfGame::Phase::ACTION);
    DfPlayer& seat = *game.playerCurrent;
    std::vector<const DfMeld*> legal;
    game.filterMeld(seat.GetMelds(), legal);  // grows the list once
    ASSERT_FALSE(legal.empty());
    size_t kept = 0;
    EXPECT_EQ(AllocationsOf([&] {
                for (int i = 0; i < 200; ++i) {
                  game.filterMeld(seat.GetMelds(), legal);
                  for (const DfMeld* meld : seat.GetMelds()) kept += game.canLay(*meld) ? 1 : 0;
                }
              }),
              0);
    EXPECT_EQ(kept, 200 * legal.size());
  }
}

// Self-play that counts what its turn decisions allocate: the computer player's choice and the
// harness's legality check of it.
class CountingSelfPlay : public DfAISelfPlay {
 public:
  using DfAISelfPlay::DfAISelfPlay;
  long turnAllocations = 0;
  long turns = 0;
  DfGame::Action getAction(int actionId, DfPlayer& player, DfMeld& meld, bool& doKakumei) override {
    DfGame::Action action{};
    turnAllocations +=
        AllocationsOf([&] { action = DfAISelfPlay::getAction(actionId, player, meld, doKakumei); });
    ++turns;
    return action;
  }
};

// The computer players keep their lists from turn to turn, so after the first rounds of a game a
// turn allocates only when a rare hand grows some list past its largest so far: far fewer
// allocations than turns.
TEST(NoHeapAllocation, SelfPlayTurns) {
  for (DfRule::EnumAI strength :
       {DfRule::EnumAI::Weak, DfRule::EnumAI::Normal, DfRule::EnumAI::Strong}) {
    SCOPED_TRACE(DfAI::TypeName(DfAI::TypeOfRule(strength)));
    DfRule rule;
    CountingSelfPlay play(7);
    play.types.fill(DfAI::TypeOfRule(strength));
    play.StartGame(rule);
    for (int i = 0; i < 300; ++i) play.PlayRound(true);
    play.turnAllocations = 0;
    play.turns = 0;
    for (int i = 0; i < 100; ++i) play.PlayRound(true);
    EXPECT_GT(play.turns, 1000);
    EXPECT_LT(play.turnAllocations * 100, play.turns);
    EXPECT_EQ(play.illegalCount, 0);
  }
}

}  // namespace
}  // namespace daifugo
