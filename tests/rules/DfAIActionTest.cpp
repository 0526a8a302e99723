// The computer player's turn: the finishing meld, passing, the personalities' filters, the
// check-mate and revolution searches, plan B, and validation with its report.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "DfAITestSupport.h"
#include "rules/DfAI.h"

namespace daifugo {
namespace {

using test::AiTable;
using Type = DfAI::Type;
using Action = DfGame::Action;

const Type kWeak = DfAI::TypeOfRule(DfRule::EnumAI::Weak);
const Type kNormal = DfAI::TypeOfRule(DfRule::EnumAI::Normal);
const Type kStrong = DfAI::TypeOfRule(DfRule::EnumAI::Strong);

// Nobody holds the diamond 3 in these hands, so seat 0 leads.
TEST(DfAIActionTest, AMeldThatEmptiesTheHandIsLaidAtOnce) {
  for (Type type : {kWeak, kNormal, kStrong}) {
    AiTable table;
    table.Start(DfRule(), {"S05,H05", "D07,D08,D09"});
    EXPECT_EQ(table.Turn(type), "S05,H05");
    EXPECT_STREQ(table.ai.DecidedBy(), "finish");
  }
}

TEST(DfAIActionTest, AForbiddenFinishIsNotLaidToFinish) {
  DfRule rule;
  rule.kinshi = true;
  AiTable table;
  table.Start(rule, {"S02,H02", "D07,D08,D09"});
  table.Turn(kStrong);
  EXPECT_STRNE(table.ai.DecidedBy(), "finish");
  AiTable allowed;
  allowed.Start(DfRule(), {"S02,H02", "D07,D08,D09"});
  EXPECT_EQ(allowed.Turn(kStrong), "S02,H02");
  EXPECT_STREQ(allowed.ai.DecidedBy(), "finish");
}

TEST(DfAIActionTest, NoLegalMeldPassesAtOnce) {
  AiTable table;
  table.Start(DfRule(), {"S02,S04,S05", "D07,D08,D09"}, {"S02"});
  EXPECT_EQ(table.Turn(), "PASS");
  EXPECT_STREQ(table.ai.DecidedBy(), "noLegalMeld");
}

TEST(DfAIActionTest, WeakTakesTheFirstLegalMeld) {
  AiTable table;
  table.Start(DfRule(), {"S09,S04", "D07,D10,D01,D02"}, {"S09"});
  EXPECT_EQ(table.Turn(kWeak), "D10");
  EXPECT_STREQ(table.ai.DecidedBy(), "yowai");
}

TEST(DfAIActionTest, WeakUnderReversedStrengthTakesTheHighestNumber) {
  // Under the J-back the 4, 6 and 9 may follow; reversed, the 9 is the weakest of them.
  AiTable table;
  table.Start(DfRule(), {"S11,S03,S07,S08,S10,H10", "S04,H06,C09,D13"}, {"S11"});
  ASSERT_TRUE(table.script.game.isReverse());
  EXPECT_EQ(table.Turn(kWeak), "C09");
}

TEST(DfAIActionTest, WeakInvalidPassIsReportedAndAnsweredByTheFirstMeld) {
  // A lone 2 may not finish, and with the 7-pass count fixed it is also filtered out, so the
  // weak personality passes on an empty field; validation rejects that.
  DfRule rule;
  rule.kinshi = true;
  rule._7Watashi = true;
  rule.watashiNumManual = false;
  AiTable table;
  table.Start(rule, {"S02", "D07,D08,D09"});
  EXPECT_EQ(table.Turn(kWeak), "S02");
  EXPECT_STREQ(table.ai.DecidedBy(), "planB");
  ASSERT_EQ(table.logs.size(), 1u);
  EXPECT_EQ(table.logs[0],
            "e.Message=invalid pass\ne.StackTrace=  at DfAI::CheckAction\nresumeData=RESUME\n");
}

TEST(DfAIActionTest, AReporterThatFailsDoesNotStopTheDecision) {
  DfRule rule;
  rule.kinshi = true;
  rule._7Watashi = true;
  rule.watashiNumManual = false;
  AiTable table;
  table.Start(rule, {"S02", "D07,D08,D09"});
  DfAI& ai = table.Bind(0, kWeak);
  DfAIReporter failing;
  failing.addLog = [](const std::string&) { throw std::runtime_error("disk full"); };
  failing.resumeString = []() -> std::string { throw std::runtime_error("no engine"); };
  ai.SetReporter(failing);
  const DfMeld* meld = nullptr;
  EXPECT_EQ(ai.getAction(meld), Action::MELD);
  ASSERT_NE(meld, nullptr);
  EXPECT_EQ(meld->cards.front(), DfCard::S02);
}

TEST(DfAIActionTest, NoCandidateLeftPassesUnlessTheLastPlayerIsCloseToFinishing) {
  // After the single 9, the tens belong to the pair of the best split, so no candidate is
  // left. Against five cards the computer passes; against two it lays plan B.
  struct Case {
    const char* opponent;
    const char* answer;
  };
  for (const Case& c : {Case{"S09,S03,S04,S06,S07,S08", "PASS"}, Case{"S09,S03,S04", "C10"}}) {
    AiTable table;
    table.Start(DfRule(), {c.opponent, "S05,H05,C10,H10"}, {"S09"});
    EXPECT_EQ(table.Turn(kStrong), c.answer) << c.opponent;
    EXPECT_STREQ(table.ai.DecidedBy(), "notBetter") << c.opponent;
  }
}

TEST(DfAIActionTest, OneCandidateLeftIsLaid) {
  AiTable table;
  table.Start(DfRule(), {"S09,S03,S04,S06,S07,S08", "S05,H05,C10,H10,S13"}, {"S09"});
  EXPECT_EQ(table.Turn(kStrong), "S13");
  EXPECT_STREQ(table.ai.DecidedBy(), "notBetter");
}

TEST(DfAIActionTest, StrongHoldsBackStrongMeldsNormalDoesNot) {
  const std::vector<std::string> hands = {"S04,H06,C09,S02,H02", "D07,D08,D10,D11,D12,D13"};
  AiTable strong;
  strong.Start(DfRule(), hands);
  EXPECT_EQ(strong.Turn(kStrong), "S04");
  AiTable normal;
  normal.Start(DfRule(), hands);
  EXPECT_EQ(normal.Turn(kNormal), "S02,H02");
}

TEST(DfAIActionTest, CheckMateLaysTheStrongMeldFirst) {
  const std::vector<std::string> hands = {"S02,S04", "D07,D08,D10,D11,D12,D13"};
  for (Type type : {kNormal, kStrong}) {
    AiTable table;
    table.Start(DfRule(), hands);
    EXPECT_EQ(table.Turn(type), "S02");
    EXPECT_STREQ(table.ai.DecidedBy(), "tumi");
  }
  AiTable weak;
  weak.Start(DfRule(), hands);
  EXPECT_EQ(weak.Turn(kWeak), "S04");
  AiTable noTumi;
  noTumi.Start(DfRule(), hands);
  EXPECT_EQ(noTumi.Turn(Type::NoTumi), "S04");
}

TEST(DfAIActionTest, CheckMateCountsTheSinglesLeftOutsideTheChain) {
  // Two singles outside every strong meld leave too much, unless a 10-discard may take one.
  struct Case {
    const char* hand;
    bool tenDiscard;
    bool tumi;
  };
  const std::vector<Case> cases = {
      {"S02,S04,S05", false, false},
      {"S02,H02,S04", false, true},
      {"S02,S10,S04", false, false},
      {"S02,S10,S04", true, true},
  };
  for (const Case& c : cases) {
    for (Type type : {kNormal, kStrong}) {
      DfRule rule;
      rule._10Sute = c.tenDiscard;
      AiTable table;
      table.Start(rule, {c.hand, "D07,D08,D10,D11,D12,D13"});
      table.Turn(type);
      EXPECT_EQ(std::string(table.ai.DecidedBy()) == "tumi", c.tumi)
          << c.hand << " " << c.tenDiscard;
    }
  }
}

TEST(DfAIActionTest, RevolutionSearchNeedsAWeakRestOfHand) {
  // The rest of the hand beside four 5s: a 7 (5 points, below 7 a card) makes the revolution
  // worthwhile, a 9 (7 points, not below) does not.
  struct Case {
    const char* rest;
    const char* answer;
    const char* step;
  };
  const std::vector<Case> cases = {
      {"S07", "S05,C05,H05,D05", "kakumei"},
      {"S09", "S09", "notBetter"},
      {"S03,S04,S13", "S05,C05,H05,D05", "kakumei"},
      {"S13,H01,C12", "C12", "best"},
  };
  for (const Case& c : cases) {
    AiTable table;
    table.Start(DfRule(), {std::string("S05,H05,C05,D05,") + c.rest, "D07,D08,D10,D11,D12,D13"});
    const std::string answer = table.Turn(kStrong);
    EXPECT_EQ(answer, c.answer) << c.rest;
    EXPECT_STREQ(table.ai.DecidedBy(), c.step) << c.rest;
  }
  AiTable off;
  off.Start(DfRule(), {"S05,H05,C05,D05,S07", "D07,D08,D10,D11,D12,D13"});
  EXPECT_NE(off.Turn(Type::NotKakumei), "S05,C05,H05,D05");
}

TEST(DfAIActionTest, RevolutionSearchLaysASurvivingTwoFirst) {
  AiTable table;
  table.Start(DfRule(), {"S05,H05,C05,D05,S03,S04,S02", "D07,D08,D10,D11,D12,D13"});
  EXPECT_EQ(table.Turn(kStrong), "S02");
  EXPECT_STREQ(table.ai.DecidedBy(), "kakumei");
}

TEST(DfAIActionTest, CheckActionNamesEveryInvalidAnswer) {
  AiTable table;
  table.Start(DfRule(), {"S09,S03,S04", "S05,H05,C10"}, {"S09"});
  DfAI& ai = table.Bind(1);
  ai.meldsHand = &table.script.Seat(1).GetMelds();
  const DfMeld* five = ai.meldsHand->front();
  const DfMeld ten = test::MakeMeld("C10", DfMeld::Type::SINGLE);
  auto failure = [&](Action action, const DfMeld* meld) -> std::string {
    try {
      ai.CheckAction(action, meld);
    } catch (const std::exception& e) {
      return e.what();
    }
    return "";
  };
  EXPECT_EQ(failure(Action::MELD, nullptr), "meld is null");
  EXPECT_EQ(failure(Action::MELD, &ten), "don't have meld=DfMeld: SINGLE: C10,");
  EXPECT_EQ(failure(Action::MELD, five), "invalid meld=DfMeld: SINGLE: S05,");
  EXPECT_EQ(failure(Action::THINKING, nullptr), "invalid thinking");
  EXPECT_EQ(failure(static_cast<Action>(7), nullptr), "not supported action=7");
  EXPECT_EQ(failure(Action::PASS, nullptr), "");
  // The ten of clubs of the seat's own list beats the 9.
  const DfMeld* ownTen = nullptr;
  for (const DfMeld* meld : *ai.meldsHand) {
    if (meld->cards.size() == 1 && meld->cards[0] == DfCard::C10) ownTen = meld;
  }
  EXPECT_EQ(failure(Action::MELD, ownTen), "");
}

TEST(DfAIActionTest, UnderAJBackTheFinalChoiceUsesTheReturningOrder) {
  // Under the J-back the 4 and the 6 may follow the jack. The choice is judged in the order
  // that returns when the field clears, so the 4 (weaker there) is shed; judged in the
  // present order it would be the 6.
  for (Type type : {kNormal, kStrong}) {
    AiTable table;
    table.Start(DfRule(), {"S11,S03,S07,S08,S09,S10", "S04,H06,D13"}, {"S11"});
    ASSERT_TRUE(table.script.game.is11Back());
    EXPECT_EQ(table.Turn(type), "S04");
    EXPECT_STREQ(table.ai.DecidedBy(), "best");
  }
}

TEST(DfAIActionTest, AnEffectThatDisposesOfTheRestFinishes) {
  // The 7 passes the 9 on: laying it empties the hand.
  DfRule sevens;
  sevens._7Watashi = true;
  AiTable pass;
  pass.Start(sevens, {"S07,H09", "D04,D05,D06,D08"});
  EXPECT_EQ(pass.Turn(kStrong), "S07");
  EXPECT_STREQ(pass.ai.DecidedBy(), "finish");
  // Two Qs name two numbers, and the 4s and the 6 are all that is left.
  DfRule bomber;
  bomber._12Bomber = true;
  AiTable queens;
  queens.Start(bomber, {"S12,H12,S04,H04,S06", "D05,D07,D08,D09"});
  EXPECT_EQ(queens.Turn(kStrong), "S12,H12");
  EXPECT_STREQ(queens.ai.DecidedBy(), "finish");
  // One Q cannot name both numbers.
  AiTable one;
  one.Start(bomber, {"S12,S04,H04,S06", "D05,D07,D08,D09"});
  EXPECT_STRNE(one.Turn(kStrong).c_str(), "S12");
}

TEST(DfAIActionTest, ForbiddenFinishesKeepASafeCardForLast) {
  // Laying the 4 would leave only the 2, which may not finish; so the 2 goes first.
  DfRule rule;
  rule.kinshi = true;
  AiTable table;
  table.Start(rule, {"S04,S02", "D05,D07,D08,D09"});
  EXPECT_EQ(table.Turn(kWeak), "S02");
  AiTable free;
  free.Start(DfRule(), {"S04,S02", "D05,D07,D08,D09"});
  EXPECT_EQ(free.Turn(kWeak), "S04");
}

TEST(DfAIActionTest, AMeldThatStartsASuitLockIsPreferred) {
  DfRule rule;
  rule.shibari = true;
  const std::vector<std::string> hands = {"S07,S03,S04,S05,S06,C08", "S10,H09,C04,D13"};
  AiTable locked;
  locked.Start(rule, hands, {"S07"});
  EXPECT_EQ(locked.Turn(kNormal), "S10");
  EXPECT_STREQ(locked.ai.DecidedBy(), "ifShibari");
  AiTable plain;
  plain.Start(DfRule(), hands, {"S07"});
  EXPECT_EQ(plain.Turn(kNormal), "H09");
}

TEST(DfAIActionTest, AnUnboundPlayerPasses) {
  DfAI ai;
  const DfMeld* meld = nullptr;
  EXPECT_EQ(ai.getAction(meld), Action::PASS);
  EXPECT_EQ(meld, nullptr);
  EXPECT_TRUE(ai.getCards(2, DfGame::GetCardsType::SWAP).empty());
}

}  // namespace
}  // namespace daifugo
