// The computer player's per-meld keys: what the comparisons read of a meld must be what the
// meld itself answers, for singles (shared ones and jokers among them), pairs of up to four
// cards with and without jokers, all-joker pairs and sequences with mapped jokers, under rules
// with and without effect numbers; and the records made for the seat's list must hold the
// same.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DfAITestSupport.h"
#include "rules/DfAI.h"

namespace daifugo {
namespace {

using test::AiTable;
using Number = DfCard::Number;

// Every key, and every record of the seat's list, against what its meld answers.
void KeysAgreeWithTheMelds(const DfRule& rule, const std::vector<std::string>& hands);

TEST(DfAIMeldKeyTest, KeysOfTheSeatsMeldsAgreeWithTheMelds) {
  const std::vector<std::string> hands = {
      "S03,H03,D03,C03,S04,S05,S06,H08,D13,C02,JK1,JK2",
      "D04,D05,D07,D09,H02,S02,JK1",
      "S03,S04,S05,S06,S07,H10,H11,H12,C13",
      "S07,H07,D07,C07,S10,H10,S12,D12,C12,H02,D02,S02,C02",
  };
  // The effect numbers go into the keys: none, each one alone, and all three.
  struct EffectRule {
    bool seven = false;
    bool ten = false;
    bool twelve = false;
  };
  const std::vector<EffectRule> effectRules = {
      {}, {.seven = true}, {.ten = true}, {.twelve = true}, {true, true, true}};
  for (const EffectRule& effects : effectRules) {
    DfRule rule;
    rule._7Watashi = effects.seven;
    rule._10Sute = effects.ten;
    rule._12Bomber = effects.twelve;
    SCOPED_TRACE(std::string("7 ") + (effects.seven ? "on" : "off") + ", 10 " +
                 (effects.ten ? "on" : "off") + ", 12 " + (effects.twelve ? "on" : "off"));
    KeysAgreeWithTheMelds(rule, hands);
  }
}

void KeysAgreeWithTheMelds(const DfRule& rule, const std::vector<std::string>& hands) {
  for (const std::string& hand : hands) {
    AiTable table;
    table.Start(rule, {hand, "D06,C07"});
    DfAI& ai = table.Bind(0);
    DfPlayer& seat = table.script.Seat(0);
    ai.meldsHand = &seat.GetMelds();
    ai.CreateFlags();
    ASSERT_FALSE(ai.meldsHand->empty()) << hand;
    for (int i = 0; i < static_cast<int>(ai.meldsHand->size()); ++i) {
      const DfMeld& meld = ai.MeldAt(i);
      const DfAI::MeldKey key = ai.MakeKey(meld);
      const std::string what = hand + ": " + meld.ToString();
      EXPECT_EQ(key.count, static_cast<int>(meld.cards.size())) << what;
      EXPECT_EQ(key.jokers, meld.getJkNum()) << what;
      EXPECT_EQ(key.number, meld.getNumber(false)) << what;
      EXPECT_EQ(key.numberReverse, meld.getNumber(true)) << what;
      EXPECT_EQ(key.effect, ai.GetEffectNum(&meld)) << what;
      const int priority = meld.type == DfMeld::Type::SINGLE ? 0
                           : meld.type == DfMeld::Type::SEQ  ? 1
                                                             : 2;
      EXPECT_EQ(key.priority, priority) << what;
      EXPECT_EQ(key.strongAlways[0], key.number == Number::JK || key.Holds(Number::_02)) << what;
      EXPECT_EQ(key.strongAlways[1], key.numberReverse == Number::JK || key.Holds(Number::_03))
          << what;
      for (int n = static_cast<int>(Number::_03); n <= static_cast<int>(Number::JK); ++n) {
        const auto number = static_cast<Number>(n);
        if (number == Number::JK) {
          EXPECT_EQ(key.Holds(number), key.jokers > 0) << what;
          continue;
        }
        if (n > static_cast<int>(Number::_02)) continue;
        EXPECT_EQ(key.Holds(number), meld.containsNumber(number, true)) << what << " " << n;
      }
      // The records, which take a shared single's card from its address alone, hold what the
      // meld itself gives.
      const DfAI::MeldKey& recorded = ai.KeyOf(i);
      EXPECT_EQ(recorded.score, key.score) << what;
      EXPECT_EQ(recorded.count, key.count) << what;
      EXPECT_EQ(recorded.priority, key.priority) << what;
      EXPECT_EQ(recorded.jokers, key.jokers) << what;
      EXPECT_EQ(recorded.effect, key.effect) << what;
      EXPECT_EQ(recorded.number, key.number) << what;
      EXPECT_EQ(recorded.numberReverse, key.numberReverse) << what;
      EXPECT_EQ(recorded.numbers, key.numbers) << what;
      EXPECT_EQ(recorded.strongAlways, key.strongAlways) << what;
      EXPECT_EQ(ai.MaskOf(i), meld.cards.mask()) << what;
      EXPECT_EQ(ai.FlagOf(i).jk, key.jokers > 0) << what;
      EXPECT_EQ(ai.FlagOf(i).single, key.count == 1) << what;
      // The comparison order as scores matches the field-by-field one.
      for (int j = 0; j < static_cast<int>(ai.meldsHand->size()); ++j) {
        const DfMeld& other = ai.MeldAt(j);
        const DfAI::MeldKey otherKey = ai.MakeKey(other);
        for (bool reverse : {false, true}) {
          const bool higher = otherKey.score[reverse ? 1 : 0] > key.score[reverse ? 1 : 0];
          EXPECT_EQ(ai.GetMeldBetterSub(&meld, &other, reverse) == &other && &other != &meld,
                    higher)
              << what << " vs " << other.ToString() << " reverse " << reverse;
        }
      }
    }
    ai.EndDecision();
  }
}

}  // namespace
}  // namespace daifugo
