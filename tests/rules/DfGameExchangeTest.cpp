/*
 * Checks the card exchange between rounds by starting a scripted engine with fixed hands and
 * previous ranks, then reading the logged listener calls and the resulting hands. The exchange
 * runs inside script.Start, so the answers have to be installed with AnswerBySeat before it. Calls
 * reduces the log to questions and exchange events, and Id turns a seat index into the player id
 * those lines carry. One test skips the script and asks the engine directly for its automatic
 * choice.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "EngineScript.h"
#include "rules/DfGame.h"

namespace daifugo {
namespace {

using test::EngineScript;
using V = std::vector<std::string>;

// Answers exchange questions per seat index from a table; a seat listed in `late` answers
// only at its third question.
void AnswerBySeat(EngineScript& script, std::map<size_t, std::string> answers, size_t late = 99) {
  // The lambda is not mutable, so its counts live behind a pointer, which copies of the callable
  // share too.
  auto asked = std::make_shared<std::map<size_t, int>>();
  script.listener.cards = [&script, answers, late, asked](
                              DfPlayer& player, int,
                              DfGame::GetCardsType) -> std::optional<test::CardList> {
    size_t index = 0;
    while (script.game.players[index].get() != &player) ++index;
    // With late=1, seat 1 gives no answer at counts 1 and 2 and its cards at 3; the && keeps the
    // other seats from being counted.
    if (index == late && ++(*asked)[index] < 3) return std::nullopt;
    // at() throws for a seat with no entry, so a test also fails when the engine asks a seat that
    // should not choose.
    return DfCard::GetCards(answers.at(index));
  };
}

V Calls(EngineScript& script) {
  V lines;
  for (const std::string& line : script.TakeLog()) {
    if (line.rfind("getCards", 0) == 0 || line.rfind("On", 0) == 0) lines.push_back(line);
  }
  return lines;
}

std::string Id(EngineScript& script, size_t seat) {
  return std::to_string(script.Seat(seat).id);
}

TEST(DfGameExchangeTest, SimultaneousExchangeWaitsForEveryChoice) {
  DfRule rule;
  rule.chooseDaihinmin = true;
  EngineScript script;
  AnswerBySeat(script, {{0, "S01,S02"}, {1, "C01"}, {2, "H04"}, {3, "D04,D05"}}, 1);
  script.moves = {};
  script.Start(rule, {"S01,S02,S06", "C01,C06", "H04,H06", "D03,D04,D05"}, {0, 1, 2, 3});
  const V calls = Calls(script);
  const std::string t0 = " type=0", t4 = " type=4";
  // Seats 0 to 3 are asked once, then seat 1 twice more; neither swap is reported until its third
  // question is answered.
  EXPECT_EQ(
      calls,
      (V{"getCards " + Id(script, 0) + " num=2" + t0, "getCards " + Id(script, 1) + " num=1" + t0,
         "getCards " + Id(script, 2) + " num=1" + t4, "getCards " + Id(script, 3) + " num=2" + t4,
         "getCards " + Id(script, 1) + " num=1" + t0, "getCards " + Id(script, 1) + " num=1" + t0,
         "OnSwap " + Id(script, 0) + "[S01,S02,] " + Id(script, 3) + "[D04,D05,]",
         "OnSwap " + Id(script, 1) + "[C01,] " + Id(script, 2) + "[H04,]"}));
  EXPECT_EQ(DfCard::ArrayToString(script.Seat(0).hand), "[D04,D05,S06,]");
  EXPECT_EQ(DfCard::ArrayToString(script.Seat(3).hand), "[D03,S01,S02,]");
  EXPECT_EQ(script.CurrentIndex(), 3);  // the diamond 3 leads after the exchange
}

TEST(DfGameExchangeTest, TwoStepExchangeGivesLowerRanksFirst) {
  DfRule rule;
  rule.swapType = DfRule::EnumSwapType::MORAU_WATASU;
  EngineScript script;
  // Seat 0 was not dealt D02; the answer is valid because seat 3 hands that card over before seat
  // 0 is asked.
  AnswerBySeat(script, {{0, "S04,D02"}, {1, "C06"}});
  script.Start(rule, {"S04,S06", "C05,C06", "H04,H01", "D03,D05,D02"}, {0, 1, 2, 3});
  const V calls = Calls(script);
  // Automatic choices of the lower ranks (their strongest cards), then the upper ranks choose
  // and may give back what they just received.
  EXPECT_EQ(calls, (V{"OnWatashi " + Id(script, 3) + ">" + Id(script, 0) + "[D02,D05,]",
                      "OnWatashi " + Id(script, 2) + ">" + Id(script, 1) + "[H01,]",
                      "getCards " + Id(script, 0) + " num=2 type=0",
                      "getCards " + Id(script, 1) + " num=1 type=0",
                      "OnWatashi " + Id(script, 0) + ">" + Id(script, 3) + "[S04,D02,]",
                      "OnWatashi " + Id(script, 1) + ">" + Id(script, 2) + "[C06,]"}));
}

TEST(DfGameExchangeTest, ThreeAndTwoPlayersExchangeOnlyTheOuterPair) {
  {
    EngineScript script;
    // Seat 1, the middle rank of three, has no answer because it must not be asked. Seat 2's two
    // strongest cards, H01 and H02, go up without a question.
    AnswerBySeat(script, {{0, "S04,S05"}});
    script.Start(DfRule(), {"S04,S05,S06", "C05,C06", "D03,H01,H02"}, {0, 1, 2});
    EXPECT_EQ(DfCard::ArrayToString(script.Seat(1).hand), "[C05,C06,]");  // HEIMIN keeps it
    EXPECT_EQ(DfCard::ArrayToString(script.Seat(0).hand), "[S06,H01,H02,]");
  }
  EngineScript script;
  AnswerBySeat(script, {{0, "S04,S05"}});
  script.Start(DfRule(), {"S04,S05,S06", "D03,H01,H02"}, {0, 1});
  EXPECT_EQ(DfCard::ArrayToString(script.Seat(1).hand), "[D03,S04,S05,]");
}

TEST(DfGameExchangeTest, AutomaticChoiceSkipsJokersOnlyWhenAsked) {
  DfGame game;
  DfPlayer bottom(0);
  bottom.AddHand(DfCard::GetCards("S02,D02,JK1,S05"));
  // Strongest first: the joker, then a 2, with D02 ahead of S02. With jokers skipped, S02 fills
  // the second place.
  EXPECT_EQ(DfCard::ArrayToString(game.getCardsHinmin(bottom, 2)), "[JK1,D02,]");
  game.rule.swapWithoutJk = true;
  EXPECT_EQ(DfCard::ArrayToString(game.getCardsHinmin(bottom, 2)), "[D02,S02,]");
}

TEST(DfGameExchangeTest, WrongCountNamesTheAnswer) {
  EngineScript script;
  AnswerBySeat(script, {{0, "S04"}});
  try {
    // The error is raised while Start runs the exchange; the hand in the message still holds S04,
    // so the card was not moved first.
    script.Start(DfRule(), {"S04,S05,S06", "C05", "H05", "D03,H01,H02"}, {0, 1, 2, 3});
    FAIL() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_EQ(std::string(e.what()),
              "GetCardsSwap swapNum=2,cards=[S04,],rank=DAIFUGO,player.hand=[S04,S05,S06,]");
  }
}

}  // namespace
}  // namespace daifugo
