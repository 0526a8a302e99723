/*
 * Checks the score of how alike two rules are, from points out of 65 through a float rate to a
 * floored percentage. Options below a switched-off group do not count, and GetRound shows why: it
 * resets them before rules are compared or written as a string. The point values are pinned, so
 * changing a weight means updating the table and the percentages with it.
 */
#include <gtest/gtest.h>

#include "rules/RateOfSameRule.h"
#include "rules/RuleSet.h"
#include "rules/RuleString.h"

namespace daifugo {
namespace {

TEST(RateOfSameRule, DefaultAgainstItself) {
  EXPECT_EQ(RateOfSameRule::pointMax, 65);
  EXPECT_EQ(RateOfSameRule::GetPoint(DfRule(), DfRule()), 65);
  EXPECT_EQ(RateOfSameRule::GetRate(DfRule(), DfRule()), 1.0f);
  EXPECT_EQ(RateOfSameRule::GetPercent(1.0f), 100);
  // The shuffle kind carries no points, so a different one still scores the full 65.
  DfRule shuffled;
  shuffled.shuffle = DfRule::EnumShuffle::Separate2;
  EXPECT_EQ(RateOfSameRule::GetPoint(DfRule(), shuffled), 65);
}

// Takes a plain function pointer, so only lambdas without captures can be passed.
DfRule With(void (*change)(DfRule&)) {
  DfRule rule;
  change(rule);
  return rule;
}

TEST(RateOfSameRule, GroupExamples) {
  struct Case {
    const char* name;
    DfRule a;
    DfRule b;
    int32_t points;
    int32_t percent;
  };
  const DfRule noKakumei = With([](DfRule& r) { r.kakumei = false; });
  // Differs from the rule above only in options that have no effect while kakumei is off, so the
  // pair must score 65.
  const DfRule noKakumeiOther = With([](DfRule& r) {
    r.kakumei = false;
    r._999 = true;
    r.kakumeiGaeshi = DfRule::EnumKakumeiGaeshi::ANYTHING;
  });
  const DfRule emperor = With([](DfRule& r) { r.emperor = true; });
  const DfRule noJoker = With([](DfRule& r) { r.jkNum = DfRule::EnumJkNum::_0; });
  const DfRule twoJokers = With([](DfRule& r) { r.jkNum = DfRule::EnumJkNum::_2; });
  const DfRule noJokerOther = With([](DfRule& r) {
    r.jkNum = DfRule::EnumJkNum::_0;
    r.spade3 = true;
    r.jkKouka = DfRule::EnumJkKouka::ALL;
  });
  const DfRule swapOther = With([](DfRule& r) { r.swapType = DfRule::EnumSwapType::MORAU_WATASU; });
  const DfRule seats = With([](DfRule& r) { r.playerNum = 5; });
  for (const Case& c : {
           // Turning kakumei off costs 9 points: 65 - 9 = 56, and 5600 / 65 = 86.15, floored to
           // 86.
           Case{"kakumei off", DfRule(), noKakumei, 56, 86},
           Case{"both off, subs differ", noKakumei, noKakumeiOther, 65, 100},
           Case{"emperor", DfRule(), emperor, 64, 98},
           Case{"one joker vs none", DfRule(), noJoker, 62, 95},
           Case{"one joker vs two", DfRule(), twoJokers, 62, 95},
           Case{"no jokers, subs differ", noJoker, noJokerOther, 65, 100},
           Case{"exchange kinds", DfRule(), swapOther, 62, 95},
           Case{"players", DfRule(), seats, 64, 98},
       }) {
    EXPECT_EQ(RateOfSameRule::GetPoint(c.a, c.b), c.points) << c.name;
    // Swapping the two rules must not change the score.
    EXPECT_EQ(RateOfSameRule::GetPoint(c.b, c.a), c.points) << c.name;
    EXPECT_EQ(RateOfSameRule::GetPercent(RateOfSameRule::GetRate(c.a, c.b)), c.percent) << c.name;
  }
}

TEST(RateOfSameRule, PercentIsFlooredBelowFull) {
  for (int32_t p = 0; p < 65; ++p) {
    // Integer division gives the exact floor to match. The risky points are those that divide
    // evenly, such as 13: 1300 / 65 is exactly 20, and a float landing just below would floor to
    // 19.
    EXPECT_EQ(RateOfSameRule::GetPercent(RateOfSameRule::GetRate(p)), 100 * p / 65) << p;
  }
  EXPECT_EQ(RateOfSameRule::GetPercent(RateOfSameRule::GetRate(64)), 98);
  EXPECT_EQ(RateOfSameRule::GetPercent(RateOfSameRule::GetRate(33)), 50);
  EXPECT_EQ(RateOfSameRule::GetPercent(RateOfSameRule::GetRate(13)), 20);
  EXPECT_EQ(RateOfSameRule::GetPercent(RateOfSameRule::GetRate(1)), 1);
  EXPECT_EQ(RateOfSameRule::GetPercent(RateOfSameRule::GetRate(0)), 0);
}

TEST(RateOfSameRule, AgainstTheSelectedSet) {
  RuleSet sets;
  sets.rules[2].kakumei = false;
  // The cursor picks the changed rule at index 2, so the score drops to 56 as it does for kakumei
  // off in the group examples.
  sets.cursorPos = 2;
  EXPECT_EQ(RateOfSameRule::GetPoint(DfRule(), sets), 56);
  EXPECT_EQ(RateOfSameRule::GetPercent(DfRule(), sets), 86);
  EXPECT_FLOAT_EQ(RateOfSameRule::GetRate(DfRule(), sets), 56.0f / 65.0f);
}

TEST(RateOfSameRule, GetRoundResetsSubOptionsOfOffGroups) {
  DfRule rule;
  rule.shibari = false;
  rule.shibariKazu = true;
  rule.shibariSuit = false;
  rule.hatigiri = false;
  rule._4tome = true;
  rule.kakumeiPair = false;  // its group is on: kept
  rule.shuffle = DfRule::EnumShuffle::Random;
  const DfRule round = RateOfSameRule::GetRound(rule);
  // Starts as a copy, so every field not set below must come back unchanged, the shuffle included.
  DfRule expected = rule;
  expected.shibariKazu = false;
  // Resetting is not the same as switching off: this option goes back to true.
  expected.shibariSuit = true;
  expected._4tome = false;
  EXPECT_EQ(round, expected);
  // The argument itself stays as it was; only the returned rule is reset.
  EXPECT_TRUE(rule.shibariKazu);
  EXPECT_EQ(RateOfSameRule::GetRound(rule, {.bwChooseShuffle = true}).shuffle,
            DfRule::EnumShuffle::Reality);

  // Differs from the rule above only below the switched-off shibari, so both give the same string
  // and the full score.
  DfRule other = rule;
  other.shibariGeki = true;
  other.ryouShiba = DfRule::EnumRyouShiba::KATA;
  EXPECT_EQ(RuleString::Create(RateOfSameRule::GetRound(other)),
            RuleString::Create(RateOfSameRule::GetRound(rule)));
  EXPECT_EQ(RateOfSameRule::GetPoint(other, rule), 65);

  DfRule noSwap;
  // Without an exchange chooseDaihinmin is reset, and without jokers spade3 is.
  noSwap.swapType = DfRule::EnumSwapType::OFF;
  noSwap.chooseDaihinmin = true;
  noSwap.jkNum = DfRule::EnumJkNum::_0;
  noSwap.spade3 = true;
  const DfRule roundSwap = RateOfSameRule::GetRound(noSwap);
  EXPECT_FALSE(roundSwap.chooseDaihinmin);
  EXPECT_FALSE(roundSwap.spade3);
}

}  // namespace
}  // namespace daifugo
