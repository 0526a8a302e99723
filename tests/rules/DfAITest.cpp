// The computer player's records and evaluation: personalities, strong melds, the order in which
// melds are laid, effect counts and the limit of the strong rating.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "DfAITestSupport.h"
#include "rules/DfAI.h"

namespace daifugo {
namespace {

using test::AiTable;
using test::MakeMeld;
using Type = DfAI::Type;
using MeldType = DfMeld::Type;

TEST(DfAITest, RuleStrengthsMapToPersonalities) {
  EXPECT_EQ(DfAI::TypeOfRule(DfRule::EnumAI::Weak), Type::Yowai);
  EXPECT_EQ(static_cast<int>(DfAI::TypeOfRule(DfRule::EnumAI::Normal)), 20);
  EXPECT_EQ(DfAI::TypeOfRule(DfRule::EnumAI::Strong), Type::None);
  DfAI ai;
  ai.Reset(nullptr, nullptr, Type::StrongFirst | Type::NoCounting);
  EXPECT_TRUE(ai.HasFlag(Type::None));
  EXPECT_TRUE(ai.HasFlag(Type::StrongFirst | Type::NoCounting));
  EXPECT_FALSE(ai.HasFlag(Type::StrongFirst | Type::Yowai));
}

struct StrongCase {
  const char* name;
  DfRule::EnumJkNum jokers;
  Type type;
  const char* cards;
  MeldType meldType;
  bool kakumei;
  bool strong;
};

TEST(DfAITest, CheckStrongCountsWhatOtherSeatsMayHold) {
  using J = DfRule::EnumJkNum;
  const std::vector<StrongCase> cases = {
      {"9s, counting, no joker out", J::_0, Type::None, "S09,H09", MeldType::PAIR, false, true},
      {"9s, counting, joker out", J::_1, Type::None, "S09,H09", MeldType::PAIR, false, false},
      {"9s, no counting", J::_0, Type::NoCounting, "S09,H09", MeldType::PAIR, false, false},
      {"four-card run, no counting", J::_1, Type::NoCounting, "C04,C05,C06,C07", MeldType::SEQ,
       false, true},
      {"2s, no counting", J::_1, Type::NoCounting, "S02,H02", MeldType::PAIR, false, true},
      {"2s, counting", J::_1, Type::None, "S02,H02", MeldType::PAIR, false, true},
      {"3s under revolution", J::_1, Type::NoCounting, "S03", MeldType::SINGLE, true, true},
      {"lone joker", J::_1, Type::NoCounting, "JK1", MeldType::SINGLE, false, true},
      {"lone joker, revolution", J::_1, Type::None, "JK1", MeldType::SINGLE, true, true},
      {"single 9", J::_0, Type::None, "S09", MeldType::SINGLE, false, false},
  };
  for (const StrongCase& c : cases) {
    DfRule rule;
    rule.jkNum = c.jokers;
    AiTable table;
    // Seat 0 leads (nobody holds the diamond 3); the other seat holds two cards.
    table.Start(rule, {"S04,S05,S06", "D07,D08"});
    DfAI& ai = table.Bind(0, c.type);
    ai.CreateHandsEnemy();
    EXPECT_EQ(ai.CheckStrong(MakeMeld(c.cards, c.meldType), c.kakumei), c.strong) << c.name;
  }
}

TEST(DfAITest, StrongCountBitsMatchTheCountRule) {
  DfAI ai;
  for (const Type type : {Type::None, Type::NoCounting}) {
    for (const bool joker : {false, true}) {
      for (int most = 0; most <= 6; ++most) {
        ai.Reset(nullptr, nullptr, type);
        ai.hasJkEnemy = joker;
        ai.maxTefudaNumEnemy = most;
        const uint32_t bits = ai.StrongCountBits();
        for (int count = 0; count < 16; ++count) {
          EXPECT_EQ((bits >> count & 1u) != 0, ai.StrongByCount(count))
              << "count " << count << " joker " << joker << " most " << most;
        }
      }
    }
  }
}

TEST(DfAITest, CheckStrongWithManyCardsOut) {
  AiTable table;
  table.Start(DfRule(), {"S04,S05,S06", "D07,D08,D09,D10,D11"});
  DfAI& ai = table.Bind(0);
  ai.CreateHandsEnemy();
  EXPECT_EQ(ai.maxTefudaNumEnemy, 5);
  EXPECT_EQ(ai.aliveNumEnemy, 1);
  EXPECT_TRUE(ai.hasJkEnemy);
  // Three cards less a possible joker count as two, and the other seat holds more than two.
  EXPECT_FALSE(ai.CheckStrong(MakeMeld("S09,H09,C09", MeldType::PAIR), false));
  EXPECT_TRUE(ai.CheckStrong(MakeMeld("S09,H09,C09,D09,JK1", MeldType::PAIR), false));
}

// A turn that finds nothing to lay leaves the work lists alone, so whatever filled them, a
// turn that looked at its candidates or a step run by hand after a pass, is cleared when the
// decision ends.
TEST(DfAITest, EveryDecisionEndsWithTheWorkListsClear) {
  const auto clear = [](const DfAI& ai) {
    return ai.meldsBetter.empty() && ai.meldsWork.empty() && ai.cardsResult.empty() &&
           ai.cardsWork.empty() && ai.cardsNotKinshi.empty() && !ai.hasJkEnemy &&
           ai.maxTefudaNumEnemy == 0 && ai.aliveNumEnemy == 0;
  };
  struct Case {
    const char* name;
    std::vector<std::string> laid;  // laid before the computer seat's turn
    const char* turn;               // what the turn answers
    bool byHand;                    // the seat counts are made by hand after the turn
  };
  const Case cases[] = {
      {"lead", {}, "S04", false},
      {"pass", {"S02"}, "PASS", false},
      {"pass, then by hand", {"S02"}, "PASS", true},
  };
  for (const Case& c : cases) {
    AiTable table;
    table.Start(DfRule(), {"S02,S04,S05", "D07,D08,D09"}, c.laid);
    EXPECT_EQ(table.Turn(DfAI::TypeOfRule(DfRule::EnumAI::Normal)), c.turn) << c.name;
    EXPECT_TRUE(clear(table.ai)) << c.name;
    if (!c.byHand) continue;
    table.ai.CreateHandsEnemy();
    ASSERT_FALSE(clear(table.ai)) << c.name;
    table.ai.EndDecision();
    EXPECT_TRUE(clear(table.ai)) << c.name;
  }
}

TEST(DfAITest, WeakerMeldIsLaidFirstAndJokerLeads) {
  AiTable table;
  table.Start(DfRule(), {"S04,S05", "D07,D08"});
  DfAI& ai = table.Bind(0);
  const DfMeld four = MakeMeld("S04", MeldType::SINGLE);
  const DfMeld nine = MakeMeld("H09", MeldType::SINGLE);
  const DfMeld joker = MakeMeld("JK1", MeldType::SINGLE);
  EXPECT_EQ(ai.GetMeldBetterSub(&four, &nine, false), &four);
  EXPECT_EQ(ai.GetMeldBetterSub(&nine, &four, false), &four);
  EXPECT_EQ(ai.GetMeldBetterSub(&four, &nine, true), &nine);
  EXPECT_EQ(ai.GetMeldBetterSub(&four, &joker, false), &joker);
  EXPECT_EQ(ai.GetMeldBetterSub(&joker, &nine, true), &joker);
  EXPECT_EQ(ai.GetMeldBetterSub(nullptr, &nine, false), &nine);

  const DfMeld pair = MakeMeld("S10,H10,C10", MeldType::PAIR);
  const DfMeld run = MakeMeld("S05,S06,S07", MeldType::SEQ);
  EXPECT_EQ(ai.GetMeldBetterSub(&run, &pair, false), &pair);
  EXPECT_EQ(ai.GetMeldBetterSub(&pair, &run, false), &pair);
  // More cards first, whatever the number.
  const DfMeld pair2 = MakeMeld("S02,H02", MeldType::PAIR);
  EXPECT_EQ(ai.GetMeldBetterSub(&four, &pair2, false), &pair2);
  // Equal otherwise: fewer jokers, then the earlier meld.
  const DfMeld pairJk = MakeMeld("D10,JK1", MeldType::PAIR);
  const DfMeld pairReal = MakeMeld("D10,S10", MeldType::PAIR);
  EXPECT_EQ(ai.GetMeldBetterSub(&pairJk, &pairReal, false), &pairReal);
  EXPECT_EQ(ai.GetMeldBetterSub(&pairReal, &pairJk, false), &pairReal);
}

TEST(DfAITest, EffectCountsFollowTheRules) {
  DfRule rule;
  rule._7Watashi = true;
  AiTable table;
  table.Start(rule, {"S04,S05", "D07,D08"});
  DfAI& ai = table.Bind(0);
  const DfMeld run = MakeMeld("S06,S07,S08", MeldType::SEQ);
  const DfMeld queens = MakeMeld("S12,H12", MeldType::PAIR);
  EXPECT_EQ(ai.GetEffectNum(&run), 1);
  EXPECT_EQ(ai.GetEffectNum(&queens), 0);
  EXPECT_EQ(ai.GetEffectNum(nullptr), 0);

  rule._12Bomber = true;
  AiTable both;
  both.Start(rule, {"S04,S05", "D07,D08"});
  DfAI& ai2 = both.Bind(0);
  EXPECT_EQ(ai2.GetEffectNum(&queens), 2);
  EXPECT_EQ(ai2.GetEffectNum(&run), 1);
  const DfMeld seven = MakeMeld("S07", MeldType::SINGLE);
  EXPECT_EQ(ai2.GetEffectNum(&seven), 1);

  AiTable none;
  none.Start(DfRule(), {"S04,S05", "D07,D08"});
  EXPECT_EQ(none.Bind(0).GetEffectNum(&run), 0);
}

TEST(DfAITest, GreedyEffectTotalTakesDisjointMelds) {
  DfRule rule;
  rule._7Watashi = true;
  rule._10Sute = true;
  AiTable table;
  table.Start(rule, {"S07,H07,C07,S08,S09,S10,H10", "D04,D05"});
  DfAI& ai = table.Bind(0);
  ai.meldsHand = &table.script.Seat(0).GetMelds();
  ai.CreateFlags();
  DfAI::MeldList all;
  for (int i = 0; i < static_cast<int>(ai.meldsHand->size()); ++i) all.push_back(i);
  // The three 7s (3), then the 10s (2) that share no card with them; the run S08-S10 would
  // share the spade 10.
  EXPECT_EQ(ai.GetEffectNum(all), 5);
  EXPECT_EQ(ai.GetEffectNum(DfAI::MeldList{}), 0);
}

TEST(DfAITest, RebindingKeepsAtMostThreeEffectNumbers) {
  DfRule rule;
  rule._7Watashi = rule._10Sute = rule._12Bomber = true;
  rule.kinshi = true;
  rule.kinshi7watashi = true;
  AiTable table;
  table.Start(rule, {"S04,S05", "D07,D08"});
  for (int i = 0; i < 10; ++i) table.Bind(i % 2);
  const DfAI& ai = table.ai;
  using N = DfCard::Number;
  EXPECT_EQ(ai.suteWatashiNumbers, (std::vector<N>{N::_07, N::_10, N::_12}));
  EXPECT_EQ(ai.suteWatashiKinshiAgariNumbers, (std::vector<N>{N::_07}));
  EXPECT_EQ(ai.suteWatashiNotKinshiAgariNumbers, (std::vector<N>{N::_10, N::_12}));
}

// Rates the hand of seat 0 as a turn decision does before its searches.
void RateHand(AiTable& table) {
  DfAI& ai = table.ai;
  ai.ClearCache();
  ai.meldsHand = &table.script.Seat(0).GetMelds();
  ai.CreateFlags();
  ai.CreateHandsEnemy();
  ai.CreateMeldsStrong();
}

bool ShareCard(const DfMeld& a, const DfMeld& b) {
  for (const DfCard* card : a.cards) {
    if (std::find(b.cards.begin(), b.cards.end(), card) != b.cards.end()) return true;
  }
  return false;
}

TEST(DfAITest, StrongRatingIsLimitedForManyJokerMelds) {
  DfRule rule;
  rule.jkNum = DfRule::EnumJkNum::_2;
  AiTable table;
  table.Start(rule, {"S04,S05,S06,S07,S08,H05,H06,H07,C06,C07,JK1,JK2", "D09,D10,D11,D12,D13"});
  table.Bind(0);
  RateHand(table);
  DfAI& ai = table.ai;
  const int n = static_cast<int>(ai.meldsHand->size());
  int jokerMelds = 0;
  for (int i = 0; i < n; ++i) jokerMelds += ai.FlagOf(i).jk ? 1 : 0;
  ASSERT_GT(jokerMelds, DfAI::kStrongRatingJokerMelds);

  DfAI::MeldList all;
  for (int i = 0; i < n; ++i) all.push_back(i);
  const int best = ai.GetMeldBetter(all, &DfAI::MeldFlag::jk, false);
  ASSERT_NE(best, DfAI::kNoMeld);
  int unrated = 0;
  for (int i = 0; i < n; ++i) {
    if (i == best || !ShareCard(ai.MeldAt(i), ai.MeldAt(best))) continue;
    ++unrated;
    EXPECT_FALSE(ai.FlagOf(i).strong || ai.FlagOf(i).strongAfterKakumei) << ai.MeldAt(i).ToString();
  }
  EXPECT_GT(unrated, 0);
  // The best joker meld itself is rated.
  EXPECT_EQ(ai.FlagOf(best).strong, ai.CheckStrong(ai.MeldAt(best), false));
  // A lone joker would be strong, but it shares its card with the best joker meld.
  const auto& melds = *ai.meldsHand;
  for (int i = 0; i < n; ++i) {
    if (melds[static_cast<size_t>(i)]->cards.size() != 1 || !ai.MeldAt(i).cards[0]->isJK())
      continue;
    if (ShareCard(ai.MeldAt(i), ai.MeldAt(best))) {
      EXPECT_FALSE(ai.FlagOf(i).strong);
    }
  }
}

TEST(DfAITest, EveryMeldIsRatedBelowTheJokerLimit) {
  AiTable table;
  table.Start(DfRule(), {"S04,S05,S06,H05,JK1", "D09,D10,D11,D12,D13"});
  table.Bind(0);
  RateHand(table);
  DfAI& ai = table.ai;
  const auto& melds = *ai.meldsHand;
  for (int i = 0; i < static_cast<int>(melds.size()); ++i) {
    EXPECT_EQ(ai.FlagOf(i).strong, ai.CheckStrong(ai.MeldAt(i), false)) << ai.MeldAt(i).ToString();
  }
  // The lone joker is the last single of the hand.
  EXPECT_TRUE(ai.FlagOf(static_cast<int>(melds.size()) - 1).strong);
}

TEST(DfAITest, CutsAndSkipsCountAsStrong) {
  DfRule rule;
  rule.skip = true;
  AiTable table;
  table.Start(rule, {"S08,S05,H05,S06", "D09,D10,D11,D12,D13"});
  table.Bind(0);
  RateHand(table);
  DfAI& ai = table.ai;
  for (int i = 0; i < static_cast<int>(ai.meldsHand->size()); ++i) {
    const DfMeld& meld = ai.MeldAt(i);
    // An 8 cuts; one 5 skips the one other seat still playing.
    const bool expected = meld.containsNumber(DfCard::Number::_08, false) ||
                          meld.containsNumber(DfCard::Number::_05, false);
    EXPECT_EQ(ai.FlagOf(i).strong, expected) << meld.ToString();
    EXPECT_EQ(ai.FlagOf(i).strongAfterKakumei, expected) << meld.ToString();
  }
}

// Without counting, a turn reads the seats left only for a meld that skips seats: a lone 5
// skips one seat, which is strong against one other seat and not against three.
TEST(DfAITest, ATurnRatesASkipByTheSeatsLeft) {
  struct SkipCase {
    std::vector<std::string> hands;
    bool strong;
  };
  const std::vector<SkipCase> cases = {
      {{"S05,S09,H11", "D09,D10,D11,D12"}, true},
      {{"S05,S09,H11", "D09,D10", "C09,C10", "H09,H10"}, false},
  };
  for (const SkipCase& c : cases) {
    DfRule rule;
    rule.skip = true;
    rule._5Skip = true;
    AiTable table;
    table.Start(rule, c.hands);
    ASSERT_EQ(table.script.CurrentIndex(), 0);
    DfAI& ai = table.Bind(0, Type::StrongFirst | Type::NoCounting);
    const DfMeld* meld = nullptr;
    ai.getAction(meld);
    // The ratings stay with the records after the decision.
    const std::vector<const DfMeld*>& melds = table.script.Seat(0).GetMelds();
    int five = -1;
    for (int i = 0; i < static_cast<int>(melds.size()); ++i) {
      if (melds[static_cast<size_t>(i)]->cards.size() == 1 &&
          melds[static_cast<size_t>(i)]->cards.front() == DfCard::GetCard("S05")) {
        five = i;
      }
    }
    ASSERT_GE(five, 0);
    EXPECT_EQ(ai.FlagOf(five).strong, c.strong) << c.hands.size() << " seats";
  }
}

// The greedy split as first described: the best meld, then the best of those sharing no card
// with it, and so on.
DfAI::MeldList ReferenceSplit(const DfAI& ai, DfAI::MeldList melds) {
  DfAI::MeldList split;
  while (!melds.empty()) {
    const int best = ai.GetMeldBetter(melds, nullptr, false);
    split.push_back(best);
    ai.RemoveMeldsContains(melds, best);
  }
  return split;
}

void ExpectSplitsAgree(DfAI& ai) {
  const int n = static_cast<int>(ai.meldsHand->size());
  DfAI::MeldList all;
  DfAI::MeldList every3rd;
  for (int i = 0; i < n; ++i) {
    all.push_back(i);
    if (i % 3 == 0) every3rd.push_back(i);
  }
  for (const DfAI::MeldList& melds : {all, every3rd}) {
    const DfAI::MeldList expected = ReferenceSplit(ai, melds);
    ai.meldsBetter.clear();
    DfAI::MeldList work = melds;
    ai.AddMeldsBetter(work);
    EXPECT_EQ(ai.meldsBetter, expected) << melds.size() << " of " << n;
  }
}

// The split is one walk down an order made once per hand and kept while the seat only loses
// melds; it must pick what the repeated best-meld search picks, before and after cards leave.
TEST(DfAITest, SplitMatchesRepeatedBestMeldAsTheHandShrinks) {
  AiTable table;
  table.Start(DfRule(), {"S03,S04,S05,H05,C05,D07,S07,S08,H08,H10,S10,C02,JK1", "D09,D11"});
  DfAI& ai = table.Bind(0);
  DfPlayer& seat = table.script.Seat(0);
  for (const char* gone : {"", "S05", "H08,C02", "S03,JK1"}) {
    if (*gone != '\0') seat.RemoveHand(DfCard::GetCards(gone));
    ai.meldsHand = &seat.GetMelds();
    ai.CreateFlags();
    ExpectSplitsAgree(ai);
  }
}

// The check-mate reach test keeps its last left-over cards while the seat only loses melds
// and no rating changes; it must answer what a fresh look at the shrunk hand answers, also
// once too few weak cards are left.
TEST(DfAITest, TumiReachAgreesWithAFreshLookAsTheHandShrinks) {
  AiTable table;
  table.Start(DfRule(), {"S03,H05,D07,S09,C02,H02,JK1", "D09,D11"});
  DfAI& ai = table.Bind(0, Type::NoCounting);
  DfPlayer& seat = table.script.Seat(0);
  auto look = [&](DfAI& player) {
    player.meldsHand = &seat.GetMelds();
    player.CreateFlags();
    player.CreateHandsEnemy();
    player.CreateMeldsStrong();
    return player.TumiOutOfReach();
  };
  const std::vector<std::pair<const char*, bool>> steps = {
      {"", true}, {"S03", true}, {"H05", true}, {"D07", false}, {"S09", false}};
  for (const auto& [gone, outOfReach] : steps) {
    if (*gone != '\0') seat.RemoveHand(DfCard::GetCards(gone));
    DfAI fresh;
    fresh.Reset(&table.script.game, &seat, Type::NoCounting);
    const bool kept = look(ai);
    EXPECT_EQ(kept, look(fresh)) << gone;
    EXPECT_EQ(kept, outOfReach) << gone;
  }
}
}  // namespace
// The best-meld loops compare a packed score; it must order every pair as the field-by-field
// comparison does, jokers, sequences and both directions included.
TEST(DfAITest, BestMeldAgreesWithPairwisePreferenceOnEveryPair) {
  AiTable table;
  table.Start(DfRule(), {"S03,S04,S05,H05,C05,D07,S07,S08,H10,S10,C02,JK1,JK2", "D09,D11"});
  DfAI& ai = table.Bind(0);
  ai.meldsHand = &table.script.Seat(0).GetMelds();
  ai.CreateFlags();
  const int n = static_cast<int>(ai.meldsHand->size());
  ASSERT_GT(n, 50);
  for (bool reverse : {false, true}) {
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        const DfMeld* sub = ai.GetMeldBetterSub(&ai.MeldAt(i), &ai.MeldAt(j), reverse);
        const int best = ai.GetMeldBetter({i, j}, nullptr, reverse);
        ASSERT_EQ(&ai.MeldAt(best), sub) << i << " " << j << " " << reverse;
      }
    }
  }
}

}  // namespace daifugo
