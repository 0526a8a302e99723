// The computer player's card choice: exchange, lower-rank exchange, 7-pass with forbidden
// finishes, Q-bomber, the order under a revolution, and the fallback with its report.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DfAITestSupport.h"
#include "rules/DfAI.h"

namespace daifugo {
namespace {

using test::AiTable;
using test::Names;
using CardsType = DfGame::GetCardsType;

const std::string kOther = "D06,D07,D08,D10,D11,D12,D13";

TEST(DfAICardsTest, UpperRankExchangeKeepsWhatItValues) {
  // Round 2: seat 0 was DAIFUGO and is asked for two cards.
  AiTable table;
  table.Start(DfRule(), {"S03,C04,C05,H05,D09,S02", kOther}, {}, {0, 1});
  EXPECT_EQ(table.Cards(0, 2, CardsType::SWAP), "C04,D09");
  EXPECT_STREQ(table.ai.DecidedBy(), "choice");
  // Lined up S2, D9, H5, C5, C4, S3: S2 is strong, H5 and C5 a pair, S3 strong after a
  // revolution; C4 and D9 are left.
  table.Bind(0);
  test::CardList line = table.script.Seat(0).hand;
  table.ai.SortCardsDesc(line);
  EXPECT_EQ(Names(line), "S02,D09,H05,C05,C04,S03");
}

TEST(DfAICardsTest, WithoutPriorityCardsTheWeakestAreGiven) {
  AiTable table;
  table.Start(DfRule(), {"C04,D05,H09,S11,C13", kOther});
  EXPECT_EQ(table.Cards(0, 2, CardsType::SWAP), "C04,D05");
}

TEST(DfAICardsTest, TheStartCardIsKept) {
  AiTable table;
  table.Start(DfRule(), {"D03,S05,H05,S06,H06,S07,H07", kOther});
  EXPECT_EQ(table.Cards(0, 2, CardsType::SWAP), "S05,H05");
  DfRule s3;
  s3.startType = DfRule::EnumStartType::S3;
  AiTable other;
  other.Start(s3, {"S03,C05,H05,C06,H06,C07,H07", kOther});
  EXPECT_EQ(other.Cards(0, 2, CardsType::SWAP), "C05,H05");
}

TEST(DfAICardsTest, UnderARevolutionJokersThenThreesLead) {
  AiTable table;
  table.Start(DfRule(), {"S05,H05,C05,D05,S06", "C03,S09,D02,JK1,H03,C08"}, {"S05,H05,C05,D05"});
  ASSERT_TRUE(table.script.game.isKakumei());
  table.Bind(1);
  test::CardList cards = DfCard::GetCards("S03,D02,JK1,JK2,H03,S09");
  table.ai.SortCardsDesc(cards);
  EXPECT_EQ(Names(cards), "JK2,JK1,S03,H03,S09,D02");
  // Asked for the weakest two, the seat gives its 2 and its 9.
  EXPECT_EQ(table.Cards(1, 2, CardsType::SWAP), "S09,D02");
}

TEST(DfAICardsTest, LowerRankGivesItsBestCards) {
  DfRule rule;
  rule.jkNum = DfRule::EnumJkNum::_2;
  AiTable table;
  table.Start(rule, {"S04,S09,JK1,JK2", kOther});
  EXPECT_EQ(table.Cards(0, 1, CardsType::SWAP_HINMIN), "JK1");
  EXPECT_EQ(table.Cards(0, 2, CardsType::SWAP_HINMIN), "JK1,JK2");
  rule.swapWithoutJk = true;
  AiTable without;
  without.Start(rule, {"S04,S09,JK1,JK2", kOther});
  EXPECT_EQ(without.Cards(0, 1, CardsType::SWAP_HINMIN), "S09");
  EXPECT_EQ(without.Cards(0, 2, CardsType::SWAP_HINMIN), "S04,S09");
}

TEST(DfAICardsTest, SevenPassKeepsACardThatMayFinish) {
  DfRule rule;
  rule.kinshi = true;
  rule._7Watashi = true;
  rule.kinshi7watashi = true;
  AiTable table;
  table.Start(rule, {"S04,H09", kOther});
  EXPECT_EQ(table.Cards(0, 2, CardsType::_7WATASHI), "S04");
  // With the count fixed by the rule there is nothing to choose.
  rule.watashiNumManual = false;
  AiTable fixed;
  fixed.Start(rule, {"S04,H09", kOther});
  EXPECT_EQ(fixed.Cards(0, 2, CardsType::_7WATASHI), "S04,H09");
  // Without the forbidden finish the seat may empty its hand.
  rule.kinshi7watashi = false;
  rule.watashiNumManual = true;
  AiTable free;
  free.Start(rule, {"S04,H09", kOther});
  EXPECT_EQ(free.Cards(0, 2, CardsType::_7WATASHI), "S04,H09");
}

TEST(DfAICardsTest, BomberNamesOneCardPerNumberAndKeepsTheJokerBack) {
  DfRule rule;
  rule._12Bomber = true;
  AiTable table;
  table.Start(rule, {"S04,H04,S06,JK1", kOther});
  EXPECT_EQ(table.Cards(0, 2, CardsType::_12BOMBER), "S04,S06");
  EXPECT_EQ(table.Cards(0, 3, CardsType::_12BOMBER), "S04,S06,JK1");
  EXPECT_EQ(table.Cards(0, 5, CardsType::_12BOMBER), "S04,S06,JK1");
}

TEST(DfAICardsTest, AFailedChoiceIsReportedAndAnsweredByPlanB) {
  AiTable table;
  table.Start(DfRule(), {"S04", kOther});
  EXPECT_EQ(table.Cards(0, 2, CardsType::SWAP), "S04");
  EXPECT_STREQ(table.ai.DecidedBy(), "planB");
  EXPECT_EQ(table.exceptions, (std::vector<std::string>{"invalid count swapNum=2,cards.Count=1"}));
}

TEST(DfAICardsTest, CheckCardsNamesEveryInvalidChoice) {
  DfRule rule;
  rule.swapWithoutJk = true;
  AiTable table;
  table.Start(rule, {"S04,S09,JK1", kOther});
  DfAI& ai = table.Bind(0);
  auto failure = [&](const char* names, int n, CardsType type) -> std::string {
    try {
      ai.CheckCards(DfCard::GetCards(names), n, type);
    } catch (const std::exception& e) {
      return e.what();
    }
    return "";
  };
  EXPECT_EQ(failure("S04", 2, CardsType::SWAP_HINMIN), "invalid count swapNum=2,cards.Count=1");
  EXPECT_EQ(failure("S04,JK1", 2, CardsType::SWAP_HINMIN), "exists jk");
  EXPECT_EQ(failure("S04,JK1", 2, CardsType::SWAP), "");
  EXPECT_EQ(failure("S04,S09", 1, CardsType::_10SUTE), "count is over swapNum=1,cards.Count=2");
  EXPECT_EQ(failure("S04", 2, CardsType::_10SUTE), "");
}

TEST(DfAICardsTest, PlanBTakesCardsInHandOrder) {
  DfRule rule;
  rule.swapWithoutJk = true;
  AiTable table;
  table.Start(rule, {"S04,S09,H13,JK1", kOther});
  DfAI& ai = table.Bind(0);
  auto planB = [&](int n, CardsType type) {
    test::CardList cards;
    ai.GetCardsSubPlanB(cards, n, type);
    return Names(cards);
  };
  EXPECT_EQ(planB(2, CardsType::SWAP), "S04,S09");
  EXPECT_EQ(planB(2, CardsType::SWAP_HINMIN), "S09,H13");
  EXPECT_EQ(planB(9, CardsType::_10SUTE), "S04,S09,H13,JK1");
}

TEST(DfAICardsTest, OnePassKeepingAgreesWithKeepingOneCardAtATime) {
  // Jokers, strong cards, a pair and a sequence, the numbers of the 7-pass, 10-discard and
  // K-skip, a card strong after a revolution and cards of no worth: every count asked of the
  // hand keeps the cards that taking back the most wanted card, one at a time, keeps.
  DfRule rule;
  rule._7Watashi = true;
  rule._10Sute = true;
  rule.skip = true;
  rule._13Skip = true;
  rule.jkNum = DfRule::EnumJkNum::_2;
  AiTable table;
  table.Start(rule, {"S03,D04,C05,H05,S06,S07,S08,D07,S10,C11,C13,S02,JK1,JK2", kOther});
  table.Cards(0, 2, CardsType::SWAP);  // leaves the card records of seat 0's hand
  DfAI& ai = table.ai;
  test::CardList line = table.script.Seat(0).hand;
  ai.SortCardsDesc(line);
  for (size_t n = 0; n <= line.size(); ++n) {
    test::CardList slow = line;
    while (slow.size() > n) {
      const DfCard* keep = ai.GetCardOfPriorityOwn(slow);
      if (keep == nullptr) {
        slow.erase(slow.begin(), slow.begin() + static_cast<long>(slow.size() - n));
        break;
      }
      slow.erase(std::find(slow.begin(), slow.end(), keep));
    }
    test::CardList fast = line;
    if (n < line.size()) {
      ASSERT_TRUE(ai.KeepCardsOfPriority(fast, n));
    } else {
      EXPECT_FALSE(ai.KeepCardsOfPriority(fast, n));
    }
    EXPECT_EQ(Names(fast), Names(slow)) << "n=" << n;
  }
}

}  // namespace
}  // namespace daifugo
