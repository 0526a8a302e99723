// The computer player's legal candidates on a field: where only type, card count and number
// decide, it reads them off its records instead of the engine's filter, and they must be the
// melds the engine's filter keeps, in list order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DfAITestSupport.h"
#include "rules/DfAI.h"

namespace daifugo {
namespace {

using test::AiTable;
using Status = DfGame::FieldStatus;

// The melds of the seat's list the engine's filter keeps on the field.
std::vector<const DfMeld*> EngineLegal(DfGame& game, DfPlayer& seat) {
  std::vector<const DfMeld*> legal = seat.GetMelds();
  game.filterMeld(legal);
  return legal;
}

// The player's candidates for the seat's list as it stands.
std::vector<const DfMeld*> Candidates(DfAI& ai, DfPlayer& seat) {
  ai.meldsHand = &seat.GetMelds();
  ai.FilterLegal();
  std::vector<const DfMeld*> got;
  for (int index : ai.meldsResult) got.push_back(&ai.MeldAt(index));
  return got;
}

struct LegalCase {
  const char* lead;  // laid by seat 0 (scripted)
  const char* hand;  // seat 1, the computer player
  bool revolution;   // a revolution in force after the lead
};

TEST(DfAILegalMeldsTest, CandidatesFromTheRecordsAreTheEnginesLegalMelds) {
  const std::vector<LegalCase> cases = {
      {"S09", "S03,H08,D10,C13,S01,H02,JK1", false},
      {"S09", "S03,H08,D10,C13,S01,H02,JK1", true},
      {"S09,H09", "S05,H05,D10,C10,S13,H13,JK1", false},
      {"S09,H09", "S05,H05,D10,C10,S13,H13,JK1", true},
      {"S09,H09", "S03,H04,D06,C07,S08", false},  // no pair at all
      {"S04,S05,S06", "H05,H06,H07,H08,D10,D11,D12,JK1", false},
      {"S04,S05,S06", "H05,H06,H07,H08,D10,D11,D12,JK1", true},
      {"S10,H10,D10", "S03,H03,C03,S11,H11,C11,D11,JK1,JK2", false},
  };
  for (const LegalCase& c : cases) {
    const std::string what = std::string(c.lead) + " vs " + c.hand + (c.revolution ? " R" : "");
    AiTable table;
    table.Start(DfRule(), {std::string(c.lead) + ",D04,C05", c.hand}, {c.lead});
    DfGame& game = table.script.game;
    if (c.revolution) game.fieldStatus.push_back(Status::KAKUMEI);
    DfAI& ai = table.Bind(1);
    DfPlayer& seat = table.script.Seat(1);
    DfGame::NumberOnlyLay lay;
    ASSERT_TRUE(game.NumberOnlyLayNow(lay)) << what;
    const std::vector<const DfMeld*> expected = EngineLegal(game, seat);
    EXPECT_EQ(Candidates(ai, seat), expected) << what;
    // The chosen meld's legality check reads the same answer.
    for (const DfMeld* meld : expected) EXPECT_TRUE(ai.IsLegal(meld)) << what;
    ai.EndDecision();
  }
}

// Seat 1, the computer player, after one decision on the lead seat 0 laid: its records are
// kept for the next decision.
class AfterOneDecision {
 public:
  AfterOneDecision(const char* lead, const char* hand) {
    table_.Start(DfRule(), {std::string(lead) + ",D04,C05", hand}, {lead});
    ai_ = &table_.Bind(1);
    ai_->meldsHand = &seat().GetMelds();
    ai_->FilterLegal();
    hadCandidates = !ai_->meldsResult.empty();
    ai_->EndDecision();
  }
  DfGame& game() { return table_.script.game; }
  DfAI& ai() { return *ai_; }
  DfPlayer& seat() { return table_.script.Seat(1); }
  bool hadCandidates = false;

 private:
  AiTable table_;
  DfAI* ai_ = nullptr;
};

struct HandChangeCase {
  const char* lead;   // laid by seat 0 (scripted)
  const char* hand;   // seat 1, the computer player
  const char* cards;  // cards seat 1 loses or receives between two decisions
};

// The records outlive a decision: after the seat's hand loses cards, the candidates read from
// the kept records must still be the engine's legal melds of the shortened list.
TEST(DfAILegalMeldsTest, CandidatesFollowTheListAfterTheHandShrinks) {
  const std::vector<HandChangeCase> cases = {
      {"S09", "S03,H08,D10,C13,S01,H02,JK1", "D10"},
      {"S09", "S03,H08,D10,C13,S01,H02,JK1", "S03,JK1"},  // the first meld and the joker
      {"S09,H09", "S05,H05,D10,C10,S13,H13,JK1", "C10"},
      {"S09,H09", "S05,H05,D10,C10,S13,H13,JK1", "S13,H13,JK1"},  // no pair beats any more
      {"S04,S05,S06", "H05,H06,H07,H08,D10,D11,D12,JK1", "H06"},
      {"S04,S05,S06", "H05,H06,H07,H08,D10,D11,D12,JK1", "H08,D12"},
  };
  for (const HandChangeCase& c : cases) {
    const std::string what = std::string(c.lead) + " vs " + c.hand + " less " + c.cards;
    AfterOneDecision table(c.lead, c.hand);
    DfGame& game = table.game();
    DfAI& ai = table.ai();
    DfPlayer& seat = table.seat();
    seat.RemoveHand(DfCard::GetCards(c.cards));
    const std::vector<const DfMeld*> expected = EngineLegal(game, seat);
    EXPECT_EQ(Candidates(ai, seat), expected) << what;
    // The preferred candidate read off the kept records is a fresh player's.
    DfAI fresh;
    fresh.Reset(&game, &seat, DfAI::Type::None);
    fresh.meldsHand = &seat.GetMelds();
    fresh.FilterLegal();
    const int best = ai.GetMeldBetter(ai.meldsResult, nullptr, false);
    const int freshBest = fresh.GetMeldBetter(fresh.meldsResult, nullptr, false);
    EXPECT_EQ(best == DfAI::kNoMeld ? nullptr : &ai.MeldAt(best),
              freshBest == DfAI::kNoMeld ? nullptr : &fresh.MeldAt(freshBest))
        << what;
    fresh.EndDecision();
    ai.EndDecision();
  }
}

// A hand that gains cards is listed anew: melds of a shape the last list had none of, or of a
// number none of its melds had, must be found, and a meld that cannot be laid is refused.
TEST(DfAILegalMeldsTest, CandidatesFollowTheListAfterTheHandGrows) {
  const std::vector<HandChangeCase> cases = {
      {"S09,H09", "S03,H05,D10,C13,S01", "H10"},  // the first pair of the hand
      {"S09", "S03,H04,D06,C07,S08", "H13"},      // a single that beats the 9
      {"S04,S05,S06", "H05,H06,D10,D12", "H07"},  // the first sequence of the hand
      {"S09,H09", "S05,H05,D06,C06", "S12,H12"},  // a pair of a number that beats
  };
  for (const HandChangeCase& c : cases) {
    const std::string what = std::string(c.lead) + " vs " + c.hand + " plus " + c.cards;
    AfterOneDecision table(c.lead, c.hand);
    EXPECT_FALSE(table.hadCandidates) << what;
    DfGame& game = table.game();
    DfAI& ai = table.ai();
    DfPlayer& seat = table.seat();
    seat.AddHand(DfCard::GetCards(c.cards));
    const std::vector<const DfMeld*> expected = EngineLegal(game, seat);
    ASSERT_FALSE(expected.empty()) << what;
    EXPECT_EQ(Candidates(ai, seat), expected) << what;
    for (const DfMeld* meld : seat.GetMelds()) {
      const bool legal = std::find(expected.begin(), expected.end(), meld) != expected.end();
      EXPECT_EQ(ai.IsLegal(meld), legal) << what << " " << meld->ToString();
    }
    ai.EndDecision();
  }
}

}  // namespace
}  // namespace daifugo
