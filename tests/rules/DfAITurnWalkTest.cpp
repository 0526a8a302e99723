// The strong-first personalities settle the not-better step and the best-meld pick in one walk
// down the preference order; the answer and the step named must be those of the filter chain
// run step by step.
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

struct Chain {
  std::string answer;
  std::string step;
};

// The filter chain from the candidates to the answer, one step at a time.
Chain RunChain(AiTable& table, DfAI::Type type) {
  DfAI& ai = table.Bind(static_cast<size_t>(table.script.CurrentIndex()), type);
  DfGame& game = table.script.game;
  ai.meldsHand = &ai.player->GetMelds();
  ai.meldsResult.clear();
  std::vector<const DfMeld*> legal;
  game.filterMeld(*ai.meldsHand, legal);
  for (size_t i = 0; i < ai.meldsHand->size(); ++i) {
    const DfMeld* meld = (*ai.meldsHand)[i];
    if (game.field.empty() || std::find(legal.begin(), legal.end(), meld) != legal.end()) {
      ai.meldsResult.push_back(static_cast<int>(i));
    }
  }
  ai.CreateFlags();
  ai.CreateSeatsEnemy();
  ai.CreateMeldsKakumei();
  ai.RemoveMeldsKakumei();
  const int fallback = ai.GetMeldBetter(ai.meldsResult, nullptr, false);
  ai.RemoveMeldsNotBetter();
  Chain chain;
  if (ai.meldsResult.empty()) {
    const DfPlayer* last = game.playerLastMeld;
    const bool pass = !game.field.empty() && (last == nullptr || last->HandCount() > 3);
    chain.answer = pass ? "PASS" : Names(ai.MeldAt(fallback).cards);
    chain.step = "notBetter";
  } else if (ai.meldsResult.size() == 1) {
    chain.answer = Names(ai.MeldAt(ai.meldsResult.front()).cards);
    chain.step = "notBetter";
  } else {
    const bool jback = game.HasStatus(DfGame::FieldStatus::JBACK);
    chain.answer = Names(ai.MeldAt(ai.GetMeldBetter(ai.meldsResult, nullptr, jback)).cards);
    chain.step = "best";
  }
  ai.EndDecision();
  return chain;
}

TEST(DfAITurnWalkTest, OneWalkAnswersAsTheFilterChain) {
  struct Case {
    std::vector<std::string> hands;
    std::vector<std::string> moves;
  };
  const std::vector<Case> cases = {
      // An empty field: every listed meld is a candidate.
      {{"S03,H03,S04,S05,S06,C09,D13,H12", "D07,D08,D10,D11,D12,D01"}, {}},
      {{"S04,H04,C04,S07,H09,C11,JK1", "D07,D08,D10,D11,D12,D01"}, {}},
      // One single on the field: one, several or no candidate of the split.
      {{"S09,S03,S04,S06,S07,S08", "S05,H05,C10,H10,S13"}, {"S09"}},
      {{"S09,S03,S04,S06,S07,S08", "S05,H05,C10,H10"}, {"S09"}},
      {{"S09,S03,S04", "S05,H05,C10,H10"}, {"S09"}},
      {{"S09,S03,S04,S06,S07,S08", "S05,C10,D11,H13,S01"}, {"S09"}},
      {{"S09,S03,S04,S06,S07,S08", "S05,H05,C10,JK1,H13"}, {"S09"}},
      // A pair on the field: the three 8s take the pairs of 8s out of the split.
      {{"S06,H06,S03,S04,S05", "S07,H07,C08,D08,S08,D11"}, {"S06,H06"}},
      {{"S06,H06,S03,S04,S05", "C08,D08,S10,H10,C12,D12"}, {"S06,H06"}},
      // Under a J-back the best survivor is judged in the other order.
      {{"S11,S03,S07,S08,S10,H10", "S04,H06,C09,D13,S05,H05"}, {"S11"}},
      {{"S11,S03,S07,S08,S10,H10", "S04,H06,C09,D10,S05,H05,C05"}, {"S11"}},
      // More larger melds than are ordered on the spot.
      {{"S03,H03,C03,S05,H05,C05,S07,H07,C07,S09,H09,C09,S11,H11,C11,S13,H13,C13,S01,H01,C01",
        "D07,D08,D10,D12,D02"},
       {}},
  };
  const DfAI::Type normal = DfAI::TypeOfRule(DfRule::EnumAI::Normal);
  int walked = 0;
  for (const Case& c : cases) {
    AiTable table;
    table.Start(DfRule(), c.hands, c.moves);
    const std::string answer = table.Turn(normal);
    const std::string step = table.ai.DecidedBy();
    if (step != "notBetter" && step != "best") {
      ADD_FAILURE() << "decided by " << step << ": " << c.hands[0] << " / " << c.hands[1];
      continue;
    }
    ++walked;
    const Chain chain = RunChain(table, normal);
    EXPECT_EQ(answer, chain.answer) << c.hands[1];
    EXPECT_EQ(step, chain.step) << c.hands[1];
  }
  // The cases are meant to reach the walk; a search settling them first proves nothing.
  EXPECT_GE(walked, 10);
}

// A player keeping its records from one turn to the next walks an order of its larger melds
// made for the dealt list, with the melds laid since gone from it; each of its turns, on an
// empty field or not, must still answer as the filter chain of a fresh player does.
TEST(DfAITurnWalkTest, KeptRecordsAnswerAsTheFilterChainAfterLays) {
  AiTable table;
  table.Start(DfRule(), {"S03,H03,C03,S05,H05,S07,H07,C07,S09,H09,S11,H11,S13,C13",
                         "D04,D06,D08,D10,D12,D01,D02,H04,H06,H08,H10,H12"});
  const DfAI::Type normal = DfAI::TypeOfRule(DfRule::EnumAI::Normal);
  DfGame& game = table.script.game;
  DfAI kept;
  kept.Reset(&game, &table.script.Seat(0), normal);
  DfAI other;
  other.Reset(&game, &table.script.Seat(1), normal);
  int walked = 0;
  for (int turn = 0; turn < 40 && !game.isFinishRound(); ++turn) {
    const int seat = table.script.CurrentIndex();
    const DfMeld* meld = nullptr;
    DfAI& player = seat == 0 ? kept : other;
    const DfGame::Action action = player.getAction(meld);
    const std::string answer =
        action == DfGame::Action::PASS || meld == nullptr ? "pass" : Names(meld->cards);
    const std::string step = player.DecidedBy();
    if (seat == 0 && (step == "notBetter" || step == "best")) {
      ++walked;
      const Chain chain = RunChain(table, normal);
      EXPECT_EQ(answer == "pass" ? "PASS" : answer, chain.answer) << "turn " << turn;
      EXPECT_EQ(step, chain.step) << "turn " << turn;
    }
    table.script.moves = {answer};
    table.script.Run();
  }
  EXPECT_GE(walked, 4);
}

// A player keeping its records from one lead to the next splits its larger melds from the
// order it kept, with the melds laid since gone from it; a lay of part of a meld the split
// took frees a meld that one shut out. Each lead must answer as a fresh player does.
TEST(DfAITurnWalkTest, KeptSplitAnswersAsAFreshOneAsTheHandShrinks) {
  AiTable table;
  table.Start(DfRule(), {"S03,H03,C03,C04,C05,S09,H09,D07,H10,S12", "D08,D11"});
  const DfAI::Type normal = DfAI::TypeOfRule(DfRule::EnumAI::Normal);
  DfPlayer& seat = table.script.Seat(0);
  DfAI kept;
  kept.Reset(&table.script.game, &seat, normal);
  auto lead = [&](DfAI& player) {
    const DfMeld* meld = nullptr;
    const DfGame::Action action = player.getAction(meld);
    return action == DfGame::Action::MELD && meld != nullptr ? Names(meld->cards) : "PASS";
  };
  struct Step {
    const char* gone;
    const char* answer;
  };
  const std::vector<Step> steps = {
      {"", "S03,C03,H03"},         // the three 3s shut out the sequence
      {"D07", "S03,C03,H03"},      // a single outside the split
      {"S03,H03", "C03,C04,C05"},  // part of a taken meld: the sequence is free now
      {"S09,H09", "C03,C04,C05"},  // a taken meld whole
      {"C04,C05", "C03"},          // the last taken meld, a card of it staying
  };
  for (const Step& step : steps) {
    if (*step.gone != '\0') seat.RemoveHand(DfCard::GetCards(step.gone));
    DfAI fresh;
    fresh.Reset(&table.script.game, &seat, normal);
    const std::string answer = lead(kept);
    const std::string by = kept.DecidedBy();
    EXPECT_TRUE(by == std::string("notBetter") || by == std::string("best")) << by;
    EXPECT_EQ(answer, lead(fresh)) << step.gone;
    EXPECT_EQ(answer, step.answer) << step.gone;
  }
}

// The split as the plain search makes it: the best meld of the rest, in list order, again and
// again, each time without the melds sharing a card with it.
DfAI::MeldList RepeatedBestMeld(DfAI& ai, const DfAI::MeldList& melds) {
  DfAI::MeldList split;
  DfAI::MeldList rest = melds;
  std::sort(rest.begin(), rest.end());
  while (!rest.empty()) {
    const int best = ai.GetMeldBetter(rest, nullptr, false);
    split.push_back(best);
    ai.RemoveMeldsContains(rest, best);
  }
  return split;
}

// A few melds are ordered on the spot for the split; given in any order, listed twice or not,
// in either strength order, they must split as the repeated best-meld search over them in list
// order does.
TEST(DfAITurnWalkTest, FewMeldsSplitAsTheRepeatedBestMeldInAnyOrder) {
  const std::string hand = "S03,S04,S05,H05,C05,D07,S07,S08,H08,H10,S10,C02,JK1";
  for (const bool reverse : {false, true}) {
    // The J-back of the seat before reverses the strength order.
    AiTable table;
    if (reverse) {
      table.Start(DfRule(), {"S11,D09", hand}, {"S11"});
    } else {
      table.Start(DfRule(), {hand, "D09,D11"});
    }
    ASSERT_EQ(table.script.game.isReverse(), reverse);
    DfAI& ai = table.Bind(static_cast<size_t>(table.script.CurrentIndex()));
    ai.meldsHand = &ai.player->GetMelds();
    ai.CreateFlags();
    const int n = static_cast<int>(ai.meldsHand->size());
    ASSERT_GT(n, 30);  // beyond what is ordered on the spot
    // Windows of the list, and its pairs alone (equal scores among them), given backwards.
    std::vector<DfAI::MeldList> lists;
    for (int start = 0; start + 12 <= n; start += 7) {
      DfAI::MeldList& melds = lists.emplace_back();
      for (int i = start + 11; i >= start; --i) melds.push_back(i);
    }
    DfAI::MeldList& pairs = lists.emplace_back();
    for (int i = n - 1; i >= 0 && pairs.size() < 20; --i) {
      if (ai.MeldAt(i).cards.size() == 2) pairs.push_back(i);
    }
    for (DfAI::MeldList melds : lists) {
      // Equal scores go to the earlier list position, whatever the order given.
      const DfAI::MeldList expected = RepeatedBestMeld(ai, melds);
      melds.push_back(melds[3]);
      ai.meldsBetter.clear();
      ai.AddMeldsBetter(melds);
      EXPECT_EQ(ai.meldsBetter, expected) << melds.front() << " " << reverse;
    }
    DfAI::MeldList all;
    for (int i = n - 1; i >= 0; --i) all.push_back(i);
    const DfAI::MeldList expected = RepeatedBestMeld(ai, all);
    ai.meldsBetter.clear();
    ai.AddMeldsBetter(all);
    EXPECT_EQ(ai.meldsBetter, expected) << reverse;
  }
}

// The not-better filter splits the joker-free melds of the seat's list: up to the number that
// is ordered on the spot, and past it, where the walk goes down the full preference order, the
// candidates it keeps are the split the repeated best-meld search gives.
TEST(DfAITurnWalkTest, NotBetterKeepsTheSplitOnEitherSideOfTheSpotOrdering) {
  // Joker-free meld counts from well below the melds ordered on the spot to well above.
  const std::vector<std::string> hands = {
      "S03,H04,D06,C08,S10,H12,D02,JK1",
      "S03,S04,S05,S06,H08,D10,C12,JK1",
      "S03,S04,S05,S06,S07,H09,D11,C13,JK1",
      "S03,S04,S05,S06,S07,H07,D09,C11,JK1",
      "S03,S04,S05,S06,S07,H07,D07,C09,JK1",
      "S03,S04,S05,S06,S07,S08,H08,D10,JK1",
      "S03,S04,S05,S06,S07,S08,H08,D08,C10,JK1",
      "S03,S04,S05,S06,S07,S08,H08,D08,C10,H12,JK1",
      "S03,S04,S05,S06,S07,S08,H08,D08,C10,H12,D13,JK1",
      "S03,S04,S05,S06,S07,S08,S09,H09,D09,C09,JK1",
  };
  std::vector<size_t> counts;
  for (const std::string& hand : hands) {
    AiTable table;
    table.Start(DfRule(), {hand, "D05,C06"});
    DfAI& ai = table.Bind(0);
    ai.meldsHand = &ai.player->GetMelds();
    ai.CreateFlags();
    const int n = static_cast<int>(ai.meldsHand->size());
    DfAI::MeldList plain;
    for (int i = 0; i < n; ++i) {
      if (!ai.FlagOf(i).jk) plain.push_back(i);
    }
    counts.push_back(plain.size());
    DfAI::MeldList expected = RepeatedBestMeld(ai, plain);
    std::sort(expected.begin(), expected.end());
    ai.meldsResult.clear();
    for (int i = 0; i < n; ++i) ai.meldsResult.push_back(i);
    ai.RemoveMeldsNotBetter();
    EXPECT_EQ(ai.meldsResult, expected) << hand << ": " << plain.size() << " joker-free melds";
    ai.EndDecision();
  }
  // Both ways of the walk were taken, the spot ordering at its fullest among them.
  EXPECT_TRUE(std::any_of(counts.begin(), counts.end(), [](size_t c) { return c < 24; }));
  EXPECT_TRUE(std::any_of(counts.begin(), counts.end(), [](size_t c) { return c == 24; }));
  EXPECT_TRUE(std::any_of(counts.begin(), counts.end(), [](size_t c) { return c == 25; }));
  EXPECT_TRUE(std::any_of(counts.begin(), counts.end(), [](size_t c) { return c > 25; }));
}

}  // namespace
}  // namespace daifugo
