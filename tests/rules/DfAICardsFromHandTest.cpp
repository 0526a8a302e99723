// The exchange's card records worked out from the hand's cards alone must be the ones the
// seat's meld list gives, for every hand and rule the shortcut takes, and the shortcut must
// leave every other hand to the meld list.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "DfAITestSupport.h"
#include "rules/DfAI.h"

namespace daifugo {
namespace {

using test::AiTable;
using Type = DfAI::Type;

// Random hands of 1 to 20 cards; one in four holds a joker.
std::vector<std::string> RandomHands(size_t count, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<std::string> hands;
  for (size_t h = 0; h < count; ++h) {
    std::vector<int> ids(52);
    for (int i = 0; i < 52; ++i) ids[static_cast<size_t>(i)] = i;
    std::shuffle(ids.begin(), ids.end(), random);
    const size_t size = 1 + random() % 20;
    ids.resize(size);
    if (random() % 4 == 0) ids.push_back(52);
    std::string names;
    for (int id : ids) {
      if (!names.empty()) names += ',';
      names += DfCard::cache[static_cast<size_t>(id)]->ToString();
    }
    hands.push_back(names);
  }
  return hands;
}

// Compares the two ways for seat `seat` holding each hand.
// Counts in `left` the hands left to the meld list.
void ExpectHandRecordsAgree(AiTable& table, size_t seat, Type type, const std::string& label,
                            int* left) {
  DfPlayer& player = table.script.Seat(seat);
  for (const std::string& hand : RandomHands(150, 11)) {
    test::SetHand(player, hand);
    DfAI& ai = table.Bind(seat, type);
    ai.ClearCache();
    const bool taken = ai.CreateCardsFromHand();
    const auto fromHand = ai.cardFlags;
    ai.EndDecision();
    ai.ClearCache();
    ai.meldsHand = &player.GetMelds();
    ai.CreateFlags();
    ai.CreateCardsMax();
    ai.CreateHandsEnemy();
    ai.CreateMeldsStrong();
    ai.CreateCardsStrong();
    if (!taken) {
      // Only a hand whose joker melds the strong rating would not all rate is left.
      int jokerMelds = 0;
      for (int i = 0; i < static_cast<int>(ai.meldsHand->size()); ++i) {
        jokerMelds += ai.FlagOf(i).jk ? 1 : 0;
      }
      EXPECT_GT(jokerMelds, DfAI::kStrongRatingJokerMelds) << label << " " << hand;
      ++*left;
      continue;
    }
    for (const DfCard* card : player.hand) {
      // A joker is kept before its records are read.
      if (card->isJK()) continue;
      const auto& expected = ai.cardFlags[static_cast<size_t>(card->id)];
      const auto& got = fromHand[static_cast<size_t>(card->id)];
      EXPECT_EQ(got.strong, expected.strong) << label << " " << hand << " " << card->ToString();
      EXPECT_EQ(got.strongAfterKakumei, expected.strongAfterKakumei)
          << label << " " << hand << " " << card->ToString();
      EXPECT_EQ(got.maxNumByMeld, expected.maxNumByMeld)
          << label << " " << hand << " " << card->ToString();
    }
    ai.EndDecision();
  }
}

TEST(DfAICardsFromHandTest, HandRecordsAgreeWithTheMeldList) {
  struct Case {
    const char* name;
    void (*edit)(DfRule&);
  };
  const std::vector<Case> cases = {
      {"default", [](DfRule&) {}},
      {"no cut", [](DfRule& r) { r.hatigiri = false; }},
      {"no run effects", [](DfRule& r) { r.kaidanKouka = false; }},
      {"runs of two", [](DfRule& r) { r.kaidanMai = DfRule::EnumKaidanMai::_2; }},
      {"no runs", [](DfRule& r) { r.kaidan = false; }},
  };
  int left = 0;
  // A short other hand makes pairs and triples strong for the counting player.
  for (const char* other : {"D04", "D06,D07,D08,D10,D11,D12,D13"}) {
    for (const Case& c : cases) {
      DfRule rule;
      c.edit(rule);
      AiTable table;
      table.Start(rule, {"S03", other});
      for (Type type : {Type::None, Type::StrongFirst | Type::NoCounting}) {
        ExpectHandRecordsAgree(table, 0, type, std::string(c.name) + " " + other, &left);
      }
    }
  }
  // The hands are mostly the shortcut's.
  EXPECT_LT(left, 100);
}

TEST(DfAICardsFromHandTest, HandRecordsAgreeUnderARevolution) {
  AiTable table;
  table.Start(DfRule(), {"S05,H05,C05,D05,S06", "C03,S09,D02,H03,C08"}, {"S05,H05,C05,D05"});
  ASSERT_TRUE(table.script.game.isKakumei());
  int left = 0;
  ExpectHandRecordsAgree(table, 1, Type::None, "revolution", &left);
}

TEST(DfAICardsFromHandTest, RulesTheShortcutDoesNotFollowUseTheMeldList) {
  struct Case {
    void (*edit)(DfRule&);
    const char* hand;
  };
  constexpr const char* kPlain = "S03,S04,S05,H07,C07";
  const Case cases[] = {
      {[](DfRule& r) { r.kinshi = true; }, kPlain},
      {[](DfRule& r) { r.skip = true; }, kPlain},
      {[](DfRule& r) { r.sunaArashi = true; }, kPlain},
      {[](DfRule& r) { r.emperor = true; }, kPlain},
      // Two jokers, and a joker where jokers count for every number.
      {[](DfRule& r) { r.jkNum = DfRule::EnumJkNum::_2; }, "S03,S04,JK1,JK2"},
      {[](DfRule& r) { r.jkKouka = DfRule::EnumJkKouka::ALL; }, "S03,S04,JK1"},
  };
  for (const Case& c : cases) {
    DfRule rule;
    c.edit(rule);
    AiTable table;
    table.Start(rule, {c.hand, "D04"});
    DfAI& ai = table.Bind(0);
    ai.ClearCache();
    EXPECT_FALSE(ai.CreateCardsFromHand()) << c.hand;
  }
  // A long run with the joker makes more joker melds than the strong rating rates.
  AiTable run;
  run.Start(DfRule(), {"S03,S04,S05,S06,S07,S08,S09,S10,S11,JK1", "D04"});
  DfAI& many = run.Bind(0);
  many.ClearCache();
  EXPECT_FALSE(many.CreateCardsFromHand());
  many.meldsHand = &run.script.Seat(0).GetMelds();
  many.CreateFlags();
  int jokerMelds = 0;
  for (int i = 0; i < static_cast<int>(many.meldsHand->size()); ++i) {
    jokerMelds += many.FlagOf(i).jk ? 1 : 0;
  }
  EXPECT_GT(jokerMelds, DfAI::kStrongRatingJokerMelds);
  many.EndDecision();
}

}  // namespace
}  // namespace daifugo
