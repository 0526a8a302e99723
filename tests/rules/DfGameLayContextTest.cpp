// The legality test keeps what it works out of the field between questions; these cases change
// the field between two questions on one engine and expect the answer to follow.
#include <gtest/gtest.h>

#include <vector>

#include "EngineScript.h"
#include "rules/DfGame.h"

namespace daifugo {
namespace {

using Status = DfGame::FieldStatus;
using Type = DfMeld::Type;
using test::MakeMeld;

TEST(DfGameLayContextTest, AnswersFollowTheFieldBetweenQuestions) {
  DfGame game;
  const DfMeld queen = MakeMeld("H12", Type::SINGLE);
  const DfMeld four = MakeMeld("D04", Type::SINGLE);
  game.field.push_back(MakeMeld("S10", Type::SINGLE));
  EXPECT_TRUE(game.canLay(queen));
  EXPECT_FALSE(game.canLay(four));

  // A revolution set from outside turns the order around.
  game.fieldStatus = {Status::KAKUMEI};
  EXPECT_FALSE(game.canLay(queen));
  EXPECT_TRUE(game.canLay(four));
  game.fieldStatus = {};
  EXPECT_TRUE(game.canLay(queen));

  // A new last meld, and a field that grew from outside.
  game.field.push_back(MakeMeld("S13", Type::SINGLE));
  EXPECT_FALSE(game.canLay(queen));
  std::vector<const DfMeld*> melds{&queen, &four};
  std::vector<const DfMeld*> legal;
  game.filterMeld(melds, legal);
  EXPECT_TRUE(legal.empty());

  game.field.clear();
  EXPECT_TRUE(game.canLay(four));
}

}  // namespace
}  // namespace daifugo
