// The computer player's kept meld records: ratings carried from one decision to the next must
// be the ones a fresh look at the same hand and field gives.
#include <gtest/gtest.h>

#include <string>

#include "DfAITestSupport.h"
#include "rules/DfAI.h"

namespace daifugo {
namespace {

using test::AiTable;
using Type = DfAI::Type;
using Status = DfGame::FieldStatus;

// The strong ratings of seat 0's melds as a turn decision makes them.
std::string Ratings(DfAI& ai, DfPlayer& seat) {
  ai.meldsHand = &seat.GetMelds();
  ai.CreateFlags();
  ai.CreateHandsEnemy();
  ai.CreateMeldsKakumei();
  ai.CreateMeldsStrong();
  std::string text;
  for (int i = 0; i < static_cast<int>(ai.meldsHand->size()); ++i) {
    text += ai.FlagOf(i).strong ? 'S' : '.';
    text += ai.FlagOf(i).strongAfterKakumei ? 'A' : '.';
  }
  ai.EndDecision();
  return text;
}

// A revolution turning on and off again, with the kept records of one player and a fresh
// player for every look; the rule with skips makes the seats left count as well.
TEST(DfAIRecordsTest, KeptRatingsFollowTheRevolutionState) {
  for (bool skip : {false, true}) {
    DfRule rule;
    rule.skip = skip;
    rule._5Skip = skip;
    AiTable table;
    table.Start(rule, {"S03,H03,D05,S05,S06,S07,S08,H10,D13,C02,JK1", "D04,D06,D07,D09"});
    DfPlayer& seat = table.script.Seat(0);
    for (Type type : {Type::None, Type::StrongFirst | Type::NoCounting}) {
      DfAI& kept = table.Bind(0, type);
      DfGame& game = table.script.game;
      for (int step = 0; step < 4; ++step) {
        if (step % 2 == 1) {
          game.fieldStatus.push_back(Status::KAKUMEI);
        } else {
          game.fieldStatus.EraseAll(Status::KAKUMEI);
        }
        DfAI fresh;
        fresh.Reset(&game, &seat, type);
        const std::string expected = Ratings(fresh, seat);
        EXPECT_EQ(Ratings(kept, seat), expected) << "skip " << skip << " step " << step;
      }
      game.fieldStatus.EraseAll(Status::KAKUMEI);
    }
  }
}

}  // namespace
}  // namespace daifugo
