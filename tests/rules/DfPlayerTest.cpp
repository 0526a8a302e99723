/*
 * Checks the list of melds a seat derives from its hand: the singles, pairs, sequences and
 * four-suit emperor runs, their order, and the card each joker stands for. MakeSeat builds a seat
 * under a chosen rule, GetMelds produces the list, and MeldText, Texts or AllTexts turn it into
 * strings so that joker maps are compared along with the cards. The earlier tests pin small hands
 * with literal lists. The later ones compare two routes to one list: filtered after a removal
 * against freshly built, and the seat's own walk against ReferenceWalk on random hands. A change
 * that merely reorders melds therefore fails here too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "rules/DfPlayer.h"

namespace daifugo {
namespace {

// "S05,C05;S05" style text of a meld list: cards joined by ",", joker maps as JK1=S07.
std::string MeldText(const DfMeld& meld) {
  std::string text;
  // The cards come in id order, not in the order of the run, so a joker is printed last even when
  // it fills a gap: S03 and S05 with the joker between them read "S03,S05,JK1=S04".
  for (const DfCard* card : meld.cards) {
    if (!text.empty()) text += ",";
    text += card->ToString();
    // A joker without a map stands for itself, as it does in singles and pairs, and is printed
    // bare.
    if (card->isJK() && meld.JkToCard(card) != card) {
      text += '=';
      text += meld.JkToCard(card)->ToString();
    }
  }
  return text;
}

std::vector<std::string> Texts(DfPlayer& player, DfMeld::Type type) {
  std::vector<std::string> texts;
  for (const DfMeld* meld : player.GetMelds()) {
    if (meld->type == type) texts.push_back(MeldText(*meld));
  }
  return texts;
}

std::unique_ptr<DfPlayer> MakeSeat(const char* hand, int kaidanMai = 3, bool kaidan = true,
                                   bool emperor = false) {
  DfRule rule;
  rule.kaidan = kaidan;
  // Any count other than 2 gives the three-card minimum.
  rule.kaidanMai = kaidanMai == 2 ? DfRule::EnumKaidanMai::_2 : DfRule::EnumKaidanMai::_3;
  rule.emperor = emperor;
  auto player = std::make_unique<DfPlayer>(0);
  player->init(rule);
  // An empty string leaves the hand empty, which lets a caller add cards by pointer afterwards.
  if (*hand != '\0') player->AddHand(DfCard::GetCards(hand));
  return player;
}

TEST(DfPlayerTest, NewSeatIsAliveWithEmptyHand) {
  DfPlayer player(3);
  EXPECT_EQ(player.id, 3);
  EXPECT_EQ(player.rank, DfGameRank::NONE);
  EXPECT_TRUE(player.isAlive());
  EXPECT_TRUE(player.GetMelds().empty());
  player.rank = DfGameRank::FUGO;
  EXPECT_FALSE(player.isAlive());
}

TEST(DfPlayerTest, HandChangesKeepHandSortedAndMarkMeldsStale) {
  auto playerSeat = MakeSeat("H05,S03,JK1");
  DfPlayer& player = *playerSeat;
  EXPECT_EQ(DfCard::ArrayToString(player.hand), "[S03,H05,JK1,]");
  // The joker appears alone and once beside each natural card. Dropping S03 below takes away S03
  // and S03 JK1, which leaves three melds.
  EXPECT_EQ(player.GetMelds().size(), 5u);  // S03, S03 JK1, H05, H05 JK1, JK1
  player.RemoveHand(DfCard::S03);
  EXPECT_TRUE(player.HasHand(DfCard::H05));
  EXPECT_FALSE(player.HasHand(DfCard::S03));
  EXPECT_EQ(player.GetMelds().size(), 3u);
  player.RemoveHand([](const DfCard* c) { return c->isJK(); });
  EXPECT_EQ(player.HandCount(), 1);
}

TEST(DfPlayerTest, PairsAreListedDepthFirstInHandOrder) {
  auto playerSeat = MakeSeat("S05,C05,H05");
  DfPlayer& player = *playerSeat;
  const std::vector<std::string> all = [&] {
    std::vector<std::string> t;
    for (const DfMeld* m : player.GetMelds()) t.push_back(MeldText(*m));
    return t;
  }();
  // Each meld is followed by everything that extends it before the next card starts. S05,C05,H05
  // therefore comes ahead of S05,H05, and C05 only starts once all melds led by S05 are done.
  EXPECT_EQ(all, (std::vector<std::string>{"S05", "S05,C05", "S05,C05,H05", "S05,H05", "C05",
                                           "C05,H05", "H05"}));
}

TEST(DfPlayerTest, TwoJokersMakeAPairOfJokers) {
  auto playerSeat = MakeSeat("JK1,JK2");
  DfPlayer& player = *playerSeat;
  std::vector<std::string> all;
  for (const DfMeld* m : player.GetMelds()) all.push_back(MeldText(*m));
  EXPECT_EQ(all, (std::vector<std::string>{"JK1", "JK1,JK2", "JK2"}));
  EXPECT_EQ(player.GetMelds()[1]->type, DfMeld::Type::PAIR);
  // With no natural card to borrow a number from, the pair reports the joker's own number.
  EXPECT_EQ(player.GetMelds()[1]->getNumber(false), DfCard::Number::JK);
}

TEST(DfPlayerTest, SequenceMinimumLengthAndNoWrapAround) {
  auto threeSeat = MakeSeat("S05,S06,S07");
  DfPlayer& three = *threeSeat;
  EXPECT_EQ(Texts(three, DfMeld::Type::SEQ), (std::vector<std::string>{"S05,S06,S07"}));
  auto twoSeat = MakeSeat("S05,S06,S07", 2);
  DfPlayer& two = *twoSeat;
  EXPECT_EQ(Texts(two, DfMeld::Type::SEQ),
            (std::vector<std::string>{"S05,S06", "S05,S06,S07", "S06,S07"}));
  // K, A, 2 run upward but never wrap to 3.
  auto topSeat = MakeSeat("S03,S13,S01,S02", 2);
  // S03 sits in the hand to tempt a wrap after S02. It has no S04 beside it, so it must appear in
  // no sequence at all.
  DfPlayer& top = *topSeat;
  EXPECT_EQ(Texts(top, DfMeld::Type::SEQ),
            (std::vector<std::string>{"S13,S01", "S13,S01,S02", "S01,S02"}));
}

TEST(DfPlayerTest, JokerSequencesUpwardAndDownwardHaveTheirOwnMaps) {
  auto playerSeat = MakeSeat("S05,S06,JK1");
  DfPlayer& player = *playerSeat;
  const std::vector<std::string> seqs = Texts(player, DfMeld::Type::SEQ);
  // Grown upward (joker as S07) before grown downward (joker as S04); the joker can also
  // fill the gap of S05 _ ... only when a card follows, so these are all the three-card runs.
  EXPECT_NE(std::find(seqs.begin(), seqs.end(), "S05,S06,JK1=S07"), seqs.end());
  EXPECT_NE(std::find(seqs.begin(), seqs.end(), "S05,S06,JK1=S04"), seqs.end());
  const auto up = std::find(seqs.begin(), seqs.end(), "S05,S06,JK1=S07");
  const auto down = std::find(seqs.begin(), seqs.end(), "S05,S06,JK1=S04");
  // Both iterators point into seqs, so this compares list positions.
  EXPECT_LT(up, down);
}

TEST(DfPlayerTest, RunsWithGapsListEverySequenceTheJokersCanMake) {
  // Hands whose short runs cannot reach the minimum beside ones that can, with one, two or
  // no jokers: the full sequence lists in their order.
  struct Case {
    const char* hand;
    int kaidanMai;
    std::vector<std::string> seqs;
  };
  // In the second hand S03,S04 stops at two cards because S05 is absent, so just the run from S06
  // is left. In the third the single joker fills one gap at a time: as S04 it joins S03 and S05,
  // as S06 it joins S05 and S07. The last hand also shows that a joker may stand for a card the
  // hand holds, as in H06,H07,JK1=H08 beside a real H08.
  const std::vector<Case> cases = {
      {"S03,S05,S07,H04", 3, {}},
      {"S03,S04,S06,S07,S08", 3, {"S06,S07,S08"}},
      {"S03,S05,S07,JK1", 3, {"S03,S05,JK1=S04", "S05,S07,JK1=S06"}},
      {"S03,S04,H09,JK1", 3, {"S03,S04,JK1=S05"}},
      {"S05,S08,JK1,JK2",
       3,
       {"S05,JK1=S06,JK2=S07", "S05,S08,JK1=S06,JK2=S07", "S05,JK1=S06,JK2=S04",
        "S05,JK1=S07,JK2=S06", "S05,S08,JK1=S07,JK2=S06", "S05,JK1=S04,JK2=S06",
        "S05,JK1=S04,JK2=S03", "S05,JK1=S03,JK2=S04", "S08,JK1=S09,JK2=S10", "S08,JK1=S09,JK2=S07",
        "S08,JK1=S10,JK2=S09", "S08,JK1=S07,JK2=S09", "S08,JK1=S07,JK2=S06",
        "S08,JK1=S06,JK2=S07"}},
      {"H03,H04,H06,H07,H08,JK1",
       3,
       {"H03,H04,JK1=H05", "H03,H04,H06,JK1=H05", "H03,H04,H06,H07,JK1=H05",
        "H03,H04,H06,H07,H08,JK1=H05", "H04,H06,JK1=H05", "H04,H06,H07,JK1=H05",
        "H04,H06,H07,H08,JK1=H05", "H06,H07,H08", "H06,H07,H08,JK1=H09", "H06,H07,H08,JK1=H05",
        "H06,H07,JK1=H08", "H06,H07,JK1=H05", "H06,H08,JK1=H07", "H07,H08,JK1=H09",
        "H07,H08,JK1=H06"}},
  };
  for (const Case& c : cases) {
    auto seat = MakeSeat(c.hand, c.kaidanMai);
    EXPECT_EQ(Texts(*seat, DfMeld::Type::SEQ), c.seqs) << c.hand;
  }
}

TEST(DfPlayerTest, SequencesOffGenerateNoSequenceEvenWithEmperor) {
  auto playerSeat = MakeSeat("S05,H06,D07,S06,S07,JK1", 3, false, true);
  DfPlayer& player = *playerSeat;
  // The hand offers both a plain run, S05 to S07, and an emperor run, S05,H06,D07 with the joker,
  // so either kind slipping past the switched-off rule would show up.
  EXPECT_TRUE(Texts(player, DfMeld::Type::SEQ).empty());
}

TEST(DfPlayerTest, EmperorWithJokerTakesTheOnlySuitLeft) {
  auto playerSeat = MakeSeat("S05,H06,D07,JK1", 3, true, true);
  DfPlayer& player = *playerSeat;
  const std::vector<std::string> seqs = Texts(player, DfMeld::Type::SEQ);
  // Spades, hearts and diamonds are taken, so clubs are left for the joker. It can extend the run
  // at either end, as the 8 or as the 4.
  EXPECT_NE(std::find(seqs.begin(), seqs.end(), "S05,H06,D07,JK1=C08"), seqs.end());
  EXPECT_NE(std::find(seqs.begin(), seqs.end(), "S05,H06,D07,JK1=C04"), seqs.end());
}

TEST(DfPlayerTest, FirstMeldIsTheLowestSingleAndMeldsSurviveRegeneration) {
  auto playerSeat = MakeSeat("D09,S04,H04");
  DfPlayer& player = *playerSeat;
  const DfMeld* first = player.GetMelds().front();
  EXPECT_EQ(MeldText(*first), "S04");
  player.RemoveHand(DfCard::D09);
  player.GetMelds();
  // The pointer was taken from the first list and is read after a second one was built, so the
  // seat must not free or reuse earlier melds when the hand changes. Only init resets the count of
  // melds taken.
  EXPECT_EQ(MeldText(*first), "S04");  // handed-out melds stay intact within a round
  DfRule rule;
  player.init(rule);
  EXPECT_EQ(player.MeldsTaken(), 0u);
  EXPECT_TRUE(player.hand.empty());
}

std::vector<std::string> AllTexts(DfPlayer& player) {
  std::vector<std::string> texts;
  for (const DfMeld* meld : player.GetMelds()) {
    // The type goes in front because MeldText leaves it out, and two lists with equal cards but
    // different types must not compare equal.
    std::string text = DfMeld::TypeName(meld->type);
    text += ':';
    text += MeldText(*meld);
    texts.push_back(text);
  }
  return texts;
}

// Removing cards filters a current list instead of walking the hand again; the result must be
// the list a fresh walk of the smaller hand gives, in the same order, jokers and maps included.
TEST(DfPlayerTest, RemovingCardsGivesTheListOfAFreshWalk) {
  struct Case {
    const char* hand;
    const char* removed;
    int kaidanMai;
    bool emperor;
  };
  const Case cases[] = {
      {"S03,S04,S05,S06,C05,H05,D05,JK1,JK2", "S04", 3, false},
      {"S03,S04,S05,S06,C05,H05,D05,JK1,JK2", "JK1", 3, false},
      {"S03,S04,S05,S06,C05,H05,D05,JK1,JK2", "C05,H05", 2, true},
      {"S07,C07,H07,D08,S08,C09,H10,JK1,JK2", "JK2,S08", 2, true},
      {"S07,C07,H07,D08,S08,C09,H10,JK1", "S07,C07,H07,D08", 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.hand) + " - " + c.removed);
    auto seat = MakeSeat(c.hand, c.kaidanMai, true, c.emperor);
    // This call makes the list current. Without it the removal would find a stale list, and the
    // filtering under test would not be exercised.
    seat->GetMelds();
    seat->RemoveHand(DfCard::GetCards(c.removed));
    const std::vector<std::string> filtered = AllTexts(*seat);
    // Removing a card the hand no longer has must leave the list as it is.
    seat->RemoveHand(DfCard::GetCards(c.removed).front());  // already gone: a no-op
    EXPECT_EQ(AllTexts(*seat), filtered);
    std::string rest;
    for (const DfCard* card : seat->hand) {
      if (!rest.empty()) rest += ',';
      rest += card->ToString();
    }
    // The fresh seat gets its hand from what the first seat really holds, so the two differ only
    // in how their lists came about.
    auto fresh = MakeSeat(rest.c_str(), c.kaidanMai, true, c.emperor);
    EXPECT_EQ(filtered, AllTexts(*fresh));
    // The cards of a laid meld go by their set: the same hand and list.
    auto laid = MakeSeat(c.hand, c.kaidanMai, true, c.emperor);
    laid->GetMelds();
    DfMeld meld;
    for (const DfCard* card : DfCard::GetCards(c.removed)) meld.addCard(card);
    laid->RemoveHand(meld.cards);
    EXPECT_EQ(laid->hand, seat->hand);
    EXPECT_EQ(AllTexts(*laid), filtered);
  }
}

// The seat's list as the plain walk of the hand makes it: every meld a copy of the one before
// with one card more, cards kept in id order. Written apart from the engine's own walk so that
// a faster walk there is held to the same melds in the same order.
class ReferenceWalk {
 public:
  ReferenceWalk(const std::vector<const DfCard*>& hand, int min, bool emperor)
      : hand_(hand), min_(min), emperor_(emperor) {
    for (const DfCard* card : hand_) {
      if (card->isJK()) jokers_.push_back(card);
    }
    for (size_t p = 0; p < hand_.size(); ++p) {
      DfMeld single;
      single.addCard(hand_[p]);
      Emit(single);
      Pairs(single, hand_[p]->number, p + 1);
      // A joker never starts a sequence, so each run has a natural card to fix its suit and
      // number. Runs with a joker at the bottom are still found, from the natural card above it
      // through Down.
      if (min_ < 2 || hand_[p]->isJK()) continue;
      Up(single, hand_[p]->suit, p + 1);
      Down(single, hand_[p]->suit);
      if (!emperor_) continue;
      EmperorUp(single, hand_[p]->suit, p + 1);
      EmperorDown(single, hand_[p]->suit);
    }
  }
  std::vector<std::string> texts;

 private:
  // Works on a copy, so sibling branches of the recursion all grow from the same unchanged meld.
  static DfMeld With(const DfMeld& m, const DfCard* card, DfMeld::Type type) {
    DfMeld copy = m;
    copy.addCard(card);
    copy.type = type;
    return copy;
  }
  // The meld grown into a sequence by the card; a joker stands for the suit's card of `number`.
  static DfMeld InSequence(const DfMeld& m, const DfCard* card, DfCard::Suit suit, int number) {
    DfMeld copy = With(m, card, DfMeld::Type::SEQ);
    if (card->isJK())
      copy.addJkMap(card, DfCard::GetCard(suit, static_cast<DfCard::Number>(number)));
    return copy;
  }
  void Emit(const DfMeld& meld) {
    texts.push_back(std::string(DfMeld::TypeName(meld.type)) + ':' + MeldText(meld));
  }
  int FreeJokers(const DfMeld& m) const { return static_cast<int>(jokers_.size()) - m.getJkNum(); }
  // Starting each level behind the last card taken gives every combination once. For a single
  // joker the number is the joker's own, so only another joker can join it.
  void Pairs(const DfMeld& m, DfCard::Number number, size_t start) {
    for (size_t q = start; q < hand_.size(); ++q) {
      if (hand_[q]->number != number && !hand_[q]->isJK()) continue;
      const DfMeld copy = With(m, hand_[q], DfMeld::Type::PAIR);
      Emit(copy);
      Pairs(copy, number, q + 1);
    }
  }
  // Whether the suit's cards above `top` can still lift the size to the minimum.
  bool MayReach(int size, int top, int freeJokers, DfCard::Suit suit) const {
    // One free joker is enough, because the minimum is at most 3 and the size passed in is at
    // least 2. This test only cuts dead branches: without jokers a run that is too short can grow
    // only through unbroken cards above it. For S03,S04 without S05, run stays 0 and 2 + 0 misses
    // 3.
    if (size >= min_ || freeJokers > 0) return true;
    int run = 0;
    for (int n = top + 1; n <= static_cast<int>(DfCard::Number::_02); ++n) {
      const DfCard* card = DfCard::GetCard(suit, static_cast<DfCard::Number>(n));
      if (std::find(hand_.begin(), hand_.end(), card) == hand_.end()) break;
      ++run;
    }
    return size + run >= min_;
  }
  void Up(const DfMeld& m, DfCard::Suit suit, size_t start) {
    // The lowest number plus the size is the number just above the run: 5 and 6 give 5 + 2 = 7.
    // Nothing goes above the 2, which is the highest number, and that prevents wrapping to 3.
    const int next = static_cast<int>(m.getNumber(false)) + static_cast<int>(m.cards.size());
    if (next > static_cast<int>(DfCard::Number::_02)) return;
    for (size_t q = start; q < hand_.size(); ++q) {
      const DfCard* d = hand_[q];
      const bool joker = d->isJK();
      if (!joker && (d->suit != suit || static_cast<int>(d->number) != next)) continue;
      // A walk restarted at index 0 meets jokers that are already in the meld, so they have to be
      // skipped.
      if (m.cards.Holds(d)) continue;
      const int size = static_cast<int>(m.cards.size()) + 1;
      if (!MayReach(size, next, FreeJokers(m) - (joker ? 1 : 0), suit)) continue;
      DfMeld copy = InSequence(m, d, suit, next);
      if (size >= min_) Emit(copy);
      // Jokers sort to the end of the hand, so after one is placed the next natural card lies
      // before it and the scan must restart. In S03,S05,S07,JK1 the joker becomes S04 and S05 is
      // found at index 1.
      Up(copy, suit, joker ? 0 : q + 1);
      Down(copy, suit);
    }
  }
  void Down(const DfMeld& m, DfCard::Suit suit) {
    // The highest number minus the size is the number just below the run: 5 and 6 give 6 - 2 = 4.
    const int low = static_cast<int>(m.getNumber(true)) - static_cast<int>(m.cards.size());
    if (low < static_cast<int>(DfCard::Number::_03)) return;
    // Only jokers extend a run downward. A natural card there would have been the start of the run
    // itself, so taking it here would list the same meld twice. For the same reason Down never
    // goes back to Up.
    for (const DfCard* joker : jokers_) {
      if (m.cards.Holds(joker)) continue;
      const int size = static_cast<int>(m.cards.size()) + 1;
      // Growth from here on uses jokers alone, so the reachable size is exact. From S05 with one
      // joker and a minimum of 3, 2 + 1 - 1 is 2 and the branch ends.
      if (size < min_ && size + FreeJokers(m) - 1 < min_) continue;
      DfMeld copy = InSequence(m, joker, suit, low);
      if (size >= min_) Emit(copy);
      Down(copy, suit);
    }
  }
  void EmitEmperor(DfMeld& meld) {
    // The jokers take the suits no card of the meld shows, in suit order.
    std::array<bool, 4> taken{};
    for (const DfCard* card : meld.cards) {
      const int s = static_cast<int>(meld.JkToCard(card)->suit);
      // Until now each joker is mapped in the suit of the starting card. That suit is taken
      // anyway, so these temporary maps block no suit that is still free.
      if (s < 4) taken[static_cast<size_t>(s)] = true;
    }
    for (const DfCard* card : meld.cards) {
      if (!card->isJK()) continue;
      for (DfCard::Suit suit : DfCard::suits4) {
        if (taken[static_cast<size_t>(suit)]) continue;
        taken[static_cast<size_t>(suit)] = true;
        // Only the suit changes; the number the joker was given during growth stays.
        meld.addJkMap(card, DfCard::GetCard(suit, meld.JkToCard(card)->number));
        break;
      }
    }
    Emit(meld);
  }
  void EmperorUp(const DfMeld& m, DfCard::Suit suit, size_t start) {
    const int next = static_cast<int>(m.getNumber(false)) + static_cast<int>(m.cards.size());
    if (next > static_cast<int>(DfCard::Number::_02)) return;
    for (size_t q = start; q < hand_.size(); ++q) {
      const DfCard* d = hand_[q];
      if (m.cards.Holds(d)) continue;
      const bool joker = d->isJK();
      if (!joker) {
        if (static_cast<int>(d->number) != next) continue;
        // An emperor run shows each suit once, so a natural card must bring a new one as well as
        // the next number.
        const bool taken = std::any_of(m.cards.begin(), m.cards.end(),
                                       [&](const DfCard* c) { return c->suit == d->suit; });
        if (taken) continue;
      }
      DfMeld copy = InSequence(m, d, suit, next);
      // An emperor run has exactly four cards whatever the sequence minimum is. Shorter ones are
      // never emitted and full ones do not grow further.
      if (copy.cards.size() == 4) {
        EmitEmperor(copy);
        continue;
      }
      EmperorUp(copy, suit, joker ? 0 : q + 1);
      EmperorDown(copy, suit);
    }
  }
  void EmperorDown(const DfMeld& m, DfCard::Suit suit) {
    const int low = static_cast<int>(m.getNumber(true)) - static_cast<int>(m.cards.size());
    if (low < static_cast<int>(DfCard::Number::_03)) return;
    for (const DfCard* joker : jokers_) {
      if (m.cards.Holds(joker)) continue;
      DfMeld copy = InSequence(m, joker, suit, low);
      if (copy.cards.size() == 4) {
        EmitEmperor(copy);
        continue;
      }
      EmperorDown(copy, suit);
    }
  }

  const std::vector<const DfCard*>& hand_;
  std::vector<const DfCard*> jokers_;
  int min_;
  bool emperor_;
};

// Random hands of every size a seat can hold, with none, one or two jokers, under every
// sequence setting: the seat lists exactly the reference walk's melds in its order.
TEST(DfPlayerTest, MeldListIsThePlainWalkOfTheHand) {
  // The fixed seed repeats the same shuffles on every run, so a failing hand can be reproduced.
  std::mt19937 random(20261218);
  std::vector<const DfCard*> deck;
  DfCard::addAll(deck, 2);
  struct Setting {
    bool kaidan;
    int kaidanMai;
    bool emperor;
  };
  const Setting settings[] = {
      {false, 3, false}, {true, 3, false}, {true, 2, false}, {true, 3, true}, {true, 2, true}};
  for (int round = 0; round < 300; ++round) {
    std::shuffle(deck.begin(), deck.end(), random);
    // Sizes cycle through 1 to 17, and the cards received are taken from behind them in the deck,
    // so they never duplicate a card in the hand.
    const size_t size = 1 + static_cast<size_t>(round) % 17;
    const std::vector<const DfCard*> cards(deck.begin(), deck.begin() + size);
    // An exchange: a few cards go (the list is filtered), a few others come in (walked anew).
    const size_t given = static_cast<size_t>(round) % 3;
    const size_t received = 1 + static_cast<size_t>(round) % 3;
    // The bound matters for one-card hands: in round 17 size is 1 and given is 2. The hand is then
    // emptied, which covers the empty list as well.
    const std::vector<const DfCard*> gone(cards.begin(), cards.begin() + std::min(given, size));
    const std::vector<const DfCard*> coming(deck.begin() + size, deck.begin() + size + received);
    for (const Setting& setting : settings) {
      SCOPED_TRACE(testing::Message() << "kaidan=" << setting.kaidan << " mai=" << setting.kaidanMai
                                      << " emperor=" << setting.emperor);
      auto seat = MakeSeat("", setting.kaidanMai, setting.kaidan, setting.emperor);
      seat->AddHand(cards);
      // The walk reads seat->hand rather than cards, because the seat has sorted its hand while
      // cards is still in shuffled order.
      const ReferenceWalk reference(seat->hand, seat->kaidanCount, setting.emperor);
      ASSERT_EQ(AllTexts(*seat), reference.texts) << DfCard::ArrayToString(seat->hand);
      seat->RemoveHand(gone);
      const ReferenceWalk kept(seat->hand, seat->kaidanCount, setting.emperor);
      ASSERT_EQ(AllTexts(*seat), kept.texts) << DfCard::ArrayToString(seat->hand);
      seat->AddHand(coming);
      const ReferenceWalk after(seat->hand, seat->kaidanCount, setting.emperor);
      ASSERT_EQ(AllTexts(*seat), after.texts) << DfCard::ArrayToString(seat->hand);
      // Cards in, then a card out while the list is stale.
      seat->AddHand(gone);
      // The removal comes before any GetMelds call, so the seat must not filter the list made
      // before gone was added; that list lacks the melds of those cards.
      seat->RemoveHand(coming.front());
      const ReferenceWalk again(seat->hand, seat->kaidanCount, setting.emperor);
      ASSERT_EQ(AllTexts(*seat), again.texts) << DfCard::ArrayToString(seat->hand);
    }
  }
}

}  // namespace
}  // namespace daifugo
