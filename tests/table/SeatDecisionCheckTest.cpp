// Which decisions a seat could make: passes, melds against the legality filter and the hand,
// and card choices by count, repeats, hand and, for a poorer seat's exchange, strength.
#include <gtest/gtest.h>

#include <string>

#include "rules/DfCard.h"
#include "rules/DfGame.h"
#include "rules/DfMeld.h"
#include "rules/DfPlayer.h"
#include "table/SeatDecisionCheck.h"

namespace daifugo::testing {
namespace {

using table::SeatDecisionCheck;
using Action = DfGame::Action;
using Type = DfGame::GetCardsType;

// The cards named as "S03,H03"; none for "".
DfGame::CardList Cards(const std::string& names) {
  return names.empty() ? DfGame::CardList{} : DfCard::GetCards(names);
}

// Holds a default engine and seat 0, whose hand stays empty until a test calls Deal.
class SeatDecisionCheckTest : public ::testing::Test {
 protected:
  // Empties the hand first, so a test can deal again for every row of its table. The seat is set
  // up with game.rule here, so a change to the rule belongs before this call.
  void Deal(const std::string& names) {
    player.hand.clear();
    player.init(game.rule);
    player.AddHand(DfCard::GetCards(names));
  }
  // Adds the cards in the order named and does not check that they fit the type. The row with a
  // pair named a single depends on that.
  static DfMeld MeldOf(const std::string& names, DfMeld::Type type) {
    DfMeld meld;
    meld.type = type;
    for (const DfCard* card : Cards(names)) meld.addCard(card);
    return meld;
  }

  DfGame game;
  DfPlayer player{0};
};

TEST_F(SeatDecisionCheckTest, TurnDecisions) {
  struct Case {
    const char* name;
    const char* field;  // a pair, a sequence of three, or empty
    Action action;
    const char* cards;
    DfMeld::Type type;
    bool valid;
  };
  const Case cases[] = {
      {"a pass on an empty field", "", Action::PASS, "", DfMeld::Type::SINGLE, false},
      {"a pass on a pair", "S04,H04", Action::PASS, "", DfMeld::Type::SINGLE, true},
      {"not yet is always fine", "", Action::THINKING, "", DfMeld::Type::SINGLE, true},
      {"a higher pair from the hand", "S04,H04", Action::MELD, "C08,D08", DfMeld::Type::PAIR, true},
      {"a pair not in the hand", "S04,H04", Action::MELD, "S09,H09", DfMeld::Type::PAIR, false},
      {"a lower pair", "C08,D08", Action::MELD, "S05,H05", DfMeld::Type::PAIR, false},
      {"a single on a pair", "S04,H04", Action::MELD, "S10", DfMeld::Type::SINGLE, false},
      {"a pair named a single", "", Action::MELD, "C08,D08", DfMeld::Type::SINGLE, false},
      {"any single on an empty field", "", Action::MELD, "H12", DfMeld::Type::SINGLE, true},
      {"a sequence on a sequence", "H03,H04,H05", Action::MELD, "S04,S05,S06", DfMeld::Type::SEQ,
       true},
      {"no cards at all", "", Action::MELD, "", DfMeld::Type::SINGLE, false},
  };
  for (const Case& c : cases) {
    // A fresh engine per case: the legality filter keeps what it found for a field.
    DfGame fresh;
    DfPlayer seat{0};
    seat.init(fresh.rule);
    // The hand is chosen so that a row fails for its own reason: S09,H09 would beat the pair of
    // fours but is not held, and S05,H05 is held but lower than the pair of eights.
    seat.AddHand(Cards("S03,C04,S04,S05,H05,S06,C08,D08,S10,H12,S01"));
    // The length of the text picks the field's meld type: "S04,H04" has 7 characters and is a
    // pair, "H03,H04,H05" has 11 and is a sequence. An empty text matches neither and leaves the
    // field empty.
    if (std::string(c.field).size() == 7)
      fresh.field.push_back(MeldOf(c.field, DfMeld::Type::PAIR));
    if (std::string(c.field).size() == 11)
      fresh.field.push_back(MeldOf(c.field, DfMeld::Type::SEQ));
    // Rows that pass or are still thinking also get a meld, one without cards, so their result has
    // to come from the action and the field.
    const DfMeld meld = MeldOf(c.cards, c.type);
    EXPECT_EQ(SeatDecisionCheck::IsEnableAction(fresh, c.action, &meld, seat), c.valid) << c.name;
  }
  // A meld action without a meld must be refused, not dereferenced.
  EXPECT_FALSE(SeatDecisionCheck::IsEnableAction(game, Action::MELD, nullptr, player));
}

TEST_F(SeatDecisionCheckTest, CardChoices) {
  struct Case {
    const char* name;
    Type type;
    int num;
    const char* cards;
    bool swapWithoutJk;
    bool accepted;
  };
  // The count means different things by type. An exchange needs exactly num cards, while a 7-pass
  // takes fewer or none. A bomber names numbers, so D09 passes without being held, but D09,S09 is
  // refused because both name the number 9. For the poorer seat JK1 ranks above S02 and S02 above
  // S01, so S02,S01 would hold back the joker; with swapWithoutJk those same two become the right
  // choice.
  const Case cases[] = {
      {"an exchange of exactly two", Type::SWAP, 2, "S03,C04", false, true},
      {"an exchange of one too few", Type::SWAP, 2, "S03", false, false},
      {"an exchange of one too many", Type::SWAP, 1, "S03,C04", false, false},
      {"a card given twice", Type::SWAP, 2, "S03,S03", false, false},
      {"a card not in the hand", Type::SWAP, 1, "D09", false, false},
      {"a 7-pass of fewer", Type::_7WATASHI, 2, "S03", false, true},
      {"a 7-pass of none", Type::_7WATASHI, 2, "", false, true},
      {"a 10-discard of too many", Type::_10SUTE, 1, "S03,C04", false, false},
      {"a bomber naming numbers not held", Type::_12BOMBER, 2, "D09,H13", false, true},
      {"a bomber naming a number twice", Type::_12BOMBER, 2, "D09,S09", false, false},
      {"a bomber naming too many", Type::_12BOMBER, 1, "D09,H13", false, false},
      {"the poorer seat gives its two strongest", Type::SWAP_HINMIN, 2, "JK1,S02", false, true},
      {"the poorer seat keeps a stronger card", Type::SWAP_HINMIN, 2, "S02,S01", false, false},
      {"a choice among equal cards", Type::SWAP_HINMIN, 1, "JK1", false, true},
      {"jokers kept aside", Type::SWAP_HINMIN, 2, "S02,S01", true, true},
      {"a joker given while kept aside", Type::SWAP_HINMIN, 1, "JK1", true, false},
  };
  for (const Case& c : cases) {
    // The engine is shared by all rows, so every row writes the flag itself and none inherits it
    // from the row before.
    game.rule.swapWithoutJk = c.swapWithoutJk;
    Deal("S03,C04,S05,H05,S10,S01,S02,JK1");
    const DfGame::CardList cards = Cards(c.cards);
    // An empty text means the choice is accepted; otherwise it holds the reason, which the failure
    // message prints.
    const std::string refusal = SeatDecisionCheck::CardsRefusal(game, player, c.num, c.type, cards);
    EXPECT_EQ(refusal.empty(), c.accepted) << c.name << ": " << refusal;
  }
}

// Three twos tie for strongest and two must be given, so each of the three possible pairs has to
// be accepted.
TEST_F(SeatDecisionCheckTest, APoorerSeatChoosesAmongItsTiedStrongestCards) {
  Deal("S03,C04,H02,S02,D02");
  for (const char* given : {"H02,S02", "S02,D02", "H02,D02"}) {
    EXPECT_EQ(SeatDecisionCheck::CardsRefusal(game, player, 2, Type::SWAP_HINMIN,
                                              DfCard::GetCards(given)),
              "")
        << given;
  }
  // Giving C04 would leave S02 and D02 in the hand, both stronger than it, so this choice needs a
  // reason for refusal.
  EXPECT_NE(SeatDecisionCheck::CardsRefusal(game, player, 2, Type::SWAP_HINMIN,
                                            DfCard::GetCards("H02,C04")),
            "");
}

}  // namespace
}  // namespace daifugo::testing
