/*
 * Drives the engine from init through the deal to the first lead and checks seats, hands, blind
 * cards, leader and events. init settles the seats, and each process() call then advances one
 * phase: the second one deals and the third picks the leader, so a test calls it as often as the
 * state it inspects requires. Tests that need fixed hands or previous ranks go through
 * EngineScript, whose Start runs the engine up to the point where it waits for a move.
 */
#include <gtest/gtest.h>

#include <vector>

#include "EngineScript.h"
#include "EngineTestSupport.h"
#include "rules/DfGame.h"

namespace daifugo {
namespace {

using Phase = DfGame::Phase;
using test::EngineScript;
using test::ScriptedListener;

std::vector<int> SeatIds(const DfGame& game) {
  std::vector<int> ids;
  for (const auto& p : game.players) ids.push_back(p->id);
  return ids;
}

TEST(DfGameSetupTest, SeedZeroDealOfTheDefaultRule) {
  DfGame game;
  ScriptedListener listener;
  std::vector<std::string> deckTop;
  int drawsAtDeal = 0;
  // Both values are captured inside the callback because they must show the deck and the draw
  // count at the deal itself, not after the rest of that step.
  listener.onDeal = [&] {
    for (size_t i = 0; i < 8; ++i) deckTop.push_back(game.cardsAll[i]->ToString());
    drawsAtDeal = game.random->count;
  };
  game.init(DfRule(), 0);
  game.listener = &listener;
  EXPECT_EQ(SeatIds(game), (std::vector<int>{1, 2, 0, 3}));
  EXPECT_EQ(game.random->count, 4);
  EXPECT_EQ(game.process(), Phase::START_GAME);
  EXPECT_EQ(game.process(), Phase::INIT_ROUND);
  // init has made 4 draws and the step that deals adds 37 before the callback. One draw more or
  // less would shift every later result of the same seed.
  EXPECT_EQ(drawsAtDeal, 4 + 37);
  EXPECT_EQ(deckTop,
            (std::vector<std::string>{"S03", "S04", "S05", "S01", "S02", "S08", "S11", "S12"}));
  DfPlayer& second = *game.players[1];
  EXPECT_EQ(second.id, 2);
  // The default deck has 53 cards, and 53 = 4 * 13 + 1, so one seat gets a 14th card. It is the
  // seat at index 1, which also got the first card.
  EXPECT_EQ(second.HandCount(), 14);
  EXPECT_TRUE(second.HasHand(DfCard::D03));
  EXPECT_EQ(second.hand.front(), DfCard::S03);  // the first card dealt
  for (size_t i : {0u, 2u, 3u}) EXPECT_EQ(game.players[i]->HandCount(), 13);
  // Round 1 has no exchange: the holder of the diamond 3 leads.
  EXPECT_EQ(game.process(), Phase::START_ROUND);
  EXPECT_EQ(game.playerCurrent, &second);
  EXPECT_EQ(game.process(), Phase::START_TURN);
  EXPECT_EQ(game.process(), Phase::ACTION);
  EXPECT_EQ(game.process(), Phase::ACTION);  // the listener keeps thinking
  EXPECT_EQ(game.getRankZenkai(&second), DfGame::Rank::NONE);
}

TEST(DfGameSetupTest, BlindCardCounts) {
  struct Case {
    int players;
    DfRule::EnumJkNum jokers;
    DfRule::EnumBlindCard blind;
    size_t expected;
  };
  // The blind cards are what an even deal leaves over: 53 cards for 4 seats leave 1, and 52 leave
  // 0. ON_13 also stops each hand at 13, so 3 seats leave 52 - 39 = 13 and 2 seats leave 54 - 26 =
  // 28. Five seats cannot reach 13 cards each, so the even deal decides again: 54 - 50 = 4.
  const Case cases[] = {
      {4, DfRule::EnumJkNum::_1, DfRule::EnumBlindCard::ON, 1},
      {3, DfRule::EnumJkNum::_0, DfRule::EnumBlindCard::ON_13, 13},
      {2, DfRule::EnumJkNum::_2, DfRule::EnumBlindCard::ON_13, 28},
      {5, DfRule::EnumJkNum::_2, DfRule::EnumBlindCard::ON_13, 4},
      {4, DfRule::EnumJkNum::_0, DfRule::EnumBlindCard::ON, 0},
  };
  for (const Case& c : cases) {
    // Which cards go blind depends on the seed, so the ban on jokers and the diamond 3 is tried on
    // twenty deals.
    for (int seed = 0; seed < 20; ++seed) {
      DfRule rule;
      rule.playerNum = c.players;
      rule.jkNum = c.jokers;
      rule.blindCard = c.blind;
      DfGame game;
      game.init(rule, seed);
      game.process();
      game.process();
      ASSERT_EQ(game.cardsBlind.size(), c.expected) << c.players << " players";
      for (const DfCard* card : game.cardsBlind) {
        EXPECT_FALSE(card->isJK());
        EXPECT_NE(card, DfCard::D03);
      }
      EXPECT_EQ(game.cardsRemoveHistory.size(), c.expected);  // recorded face down
      EXPECT_TRUE(game.cardsRemoveVisible.empty());
    }
  }
}

TEST(DfGameSetupTest, EveryShuffleDealsTheWholeDeck) {
  for (auto shuffle : {DfRule::EnumShuffle::Reality, DfRule::EnumShuffle::Random,
                       DfRule::EnumShuffle::Separate2, DfRule::EnumShuffle::Separate3}) {
    DfRule rule;
    rule.shuffle = shuffle;
    rule.jkNum = DfRule::EnumJkNum::_2;
    DfGame game;
    game.init(rule, 12345);
    game.process();
    game.process();
    EXPECT_EQ(test::CheckCardsConserved(game), "");
    EXPECT_EQ(game.cardsAll.size(), 54u);
  }
}

TEST(DfGameSetupTest, ImpossibleSeatCountsAreErrors) {
  DfRule rule;
  rule.playerNum = 6;
  DfGame game;
  EXPECT_ANY_THROW(game.init(rule, 1));  // the rule form already refuses it
  rule.playerNum = 4;
  game.init(rule, 1);
  // Two steps bring the first round past its deal, so the init below counts as a later round at a
  // table of four.
  game.process();
  game.process();
  rule.playerNum = 3;  // a later round cannot change the table size
  EXPECT_THROW(game.init(rule, 2), std::invalid_argument);
}

TEST(DfGameSetupTest, UnknownShuffleIsAnError) {
  DfRule rule;
  rule.shuffle = static_cast<DfRule::EnumShuffle>(3);
  DfGame game;
  game.init(rule, 1);
  // The value is put into the engine's own rule after init, so nothing looks at it until the
  // second step shuffles. The first step must still succeed.
  game.rule.shuffle = static_cast<DfRule::EnumShuffle>(7);
  game.process();
  EXPECT_THROW(game.process(), std::out_of_range);
}

TEST(DfGameSetupTest, StartCardHolderAndLowestRankLead) {
  for (auto [start, card] : {std::pair{DfRule::EnumStartType::H3, DfCard::H03},
                             std::pair{DfRule::EnumStartType::S3, DfCard::S03}}) {
    DfRule rule;
    rule.startType = start;
    DfGame game;
    game.init(rule, 99);
    for (int i = 0; i < 3; ++i) game.process();
    EXPECT_TRUE(game.playerCurrent->HasHand(card));
  }
  // Lowest rank leads: round 1 draws the first player after the shuffle.
  DfRule rule;
  rule.startType = DfRule::EnumStartType::DAIHINMIN;
  rule.swapType = DfRule::EnumSwapType::OFF;
  EngineScript script;
  // The last argument lists seat indexes from the best previous rank to the worst: seat 2 was
  // DAIFUGO and seat 1, named last, DAIHINMIN.
  script.Start(rule, {"S03", "S04", "S05", "S06"}, {2, 0, 3, 1});
  EXPECT_EQ(script.CurrentIndex(), 1);  // the previous DAIHINMIN
}

TEST(DfGameSetupTest, NewEngineStepsAndRoundEndLeadsToTheNextRound) {
  DfRule rule;
  rule.playerNum = 2;
  EngineScript script;
  // Queued before Start because Start already plays them. With S03 still in hand, the S04 given
  // later could not end the round.
  script.moves = {"S03", "pass"};
  script.Start(rule, {"S03,S04", "D13"});
  // Seat 0 leads S03, seat 1 passes, the field clears, seat 0 finishes with S04 and seat 1
  // is finished automatically.
  script.moves = {"S04"};
  script.Run();
  EXPECT_TRUE(script.game.isFinishRound());
  const auto events = script.TakeEvents();
  const std::vector<std::string> tail(events.end() - 3, events.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"END_TURN", "CLEAR_FIELD", "END_ROUND"}));
  EXPECT_EQ(script.game.roundCount, 1);
  EXPECT_EQ(script.game.process(), Phase::INIT_ROUND);
  EXPECT_EQ(script.game.roundCount, 2);
}

TEST(DfGameSetupTest, SeatChangesFollowThePreviousRanks) {
  DfRule rule;
  rule.swapType = DfRule::EnumSwapType::OFF;
  for (auto kind : {DfRule::EnumSekiGae::F2H, DfRule::EnumSekiGae::H2F}) {
    rule.sekiGae = kind;
    EngineScript script;
    script.Start(rule, {"S03", "S04", "S05", "D03"}, {2, 0, 3, 1});
    // The seats now stand in the order of the previous ranks (best first, or worst first).
    std::vector<int> idsByRank;
    for (DfGame::Rank rank : script.game.ranks) {
      // Ids are compared, not indexes, because the seat change moves players to other indexes
      // while their ids stay.
      idsByRank.push_back(script.game.PlayerOfRank(script.game.playersRankZenkai, rank)->id);
    }
    if (kind == DfRule::EnumSekiGae::H2F) std::reverse(idsByRank.begin(), idsByRank.end());
    EXPECT_EQ(SeatIds(script.game), idsByRank);
    const auto log = script.TakeLog();
    EXPECT_NE(std::find(log.begin(), log.end(), "OnSekigae"), log.end());
  }
}

TEST(DfGameSetupTest, CataclysmSwapsWholeHandsInsteadOfTheExchange) {
  DfRule rule;
  rule.tenpen = true;
  EngineScript script;
  // Previous ranks by seat index: 0 DAIFUGO, 1 FUGO, 2 HINMIN, 3 DAIHINMIN.
  script.Start(rule, {"S01,S02,JK1", "C05", "C06", "S04,H10,D03"}, {0, 1, 2, 3});
  const auto events = script.TakeEvents();
  EXPECT_NE(std::find(events.begin(), events.end(), "TENPEN"), events.end());
  EXPECT_EQ(std::find(events.begin(), events.end(), "START_SWAP"), events.end());
  // The top and bottom seats have traded complete hands. The bottom hand qualified because its
  // highest card is exactly a 10.
  EXPECT_EQ(DfCard::ArrayToString(script.Seat(0).hand), "[D03,S04,H10,]");
  EXPECT_EQ(DfCard::ArrayToString(script.Seat(3).hand), "[S01,S02,JK1,]");
  // A joker (or anything above 10) in the bottom hand keeps the ordinary exchange.
  EngineScript other;
  other.Start(rule, {"S01,S02,H01", "C05", "C06", "S04,H11,D03"}, {0, 1, 2, 3});
  const auto otherEvents = other.TakeEvents();
  EXPECT_EQ(std::find(otherEvents.begin(), otherEvents.end(), "TENPEN"), otherEvents.end());
}

}  // namespace
}  // namespace daifugo
