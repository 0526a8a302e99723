// Meld legality, forbidden finishes and the read-only effect tests. None of these allocates:
// the computer player calls them for every meld of every hand.
#include <algorithm>

#include "rules/DfGame.h"

namespace daifugo {
namespace {

using Number = DfCard::Number;
using Type = DfMeld::Type;
using Status = DfGame::FieldStatus;

int Num(Number number) {
  return static_cast<int>(number);
}

// Gives the state's bit as MakeLayContext looks it up in fieldStatus.bits().
uint32_t StatusBit(Status status) {
  return 1u << static_cast<int>(status);
}

int Size(const DfMeld& meld) {
  return static_cast<int>(meld.cards.size());
}

bool SuitIn(DfCard::Suit suit, const DfMeld& meld) {
  return std::any_of(meld.cards.begin(), meld.cards.end(),
                     [&](const DfCard* c) { return c->suit == suit; });
}

}  // namespace

bool DfGame::JkAll() const {
  return rule.IsJkKoukaAll();
}

// Narrows the list in place. An empty field keeps every meld, and the return also protects the
// context, which can't be built without a last meld.
void DfGame::filterMeld(std::vector<const DfMeld*>& melds) const {
  if (field.empty()) return;
  const LayContext& context = CurrentLayContext();
  if (context.numberOnly) {
    const LayShape shape(context);
    std::erase_if(melds, [&](const DfMeld* meld) { return !shape.Beats(*meld); });
    return;
  }
  // Most melds of a hand have another type or size than the last one: they are turned away
  // here, before the full test.
  std::erase_if(melds, [&](const DfMeld* meld) {
    // Holds only while plain is set: a special rule may accept another type or size, so those
    // melds must reach canLay.
    if (context.plain &&
        (meld->type != context.lastType || meld->cards.size() != context.lastSize)) {
      return true;
    }
    return !canLay(*meld, context);
  });
}

// Gives the same verdicts as the in-place form but leaves the source list alone. The source must
// not be a view of `legal`, which is cleared before the source is read.
void DfGame::filterMeld(std::span<const DfMeld* const> from,
                        std::vector<const DfMeld*>& legal) const {
  legal.clear();
  if (field.empty()) {
    legal.assign(from.begin(), from.end());
    return;
  }
  const LayContext& context = CurrentLayContext();
  if (context.numberOnly) {
    const LayShape shape(context);
    if (context.lastType == Type::SEQ) {
      for (const DfMeld* meld : from) {
        if (shape.Beats(*meld)) legal.push_back(meld);
      }
      return;
    }
    // On a single or a pair a meld that fits is no sequence and holds a card, so its number
    // is its first card's.
    for (const DfMeld* meld : from) {
      if (shape.Fits(*meld) && shape.NumberBeats(meld->cards.front()->number)) {
        legal.push_back(meld);
      }
    }
    return;
  }
  for (const DfMeld* meld : from) {
    if (context.plain &&
        (meld->type != context.lastType || meld->cards.size() != context.lastSize)) {
      continue;
    }
    if (canLay(*meld, context)) legal.push_back(meld);
  }
}

// Must agree with both filterMeld forms: the same empty-field answer, the same number-only
// shortcut, the same full test.
bool DfGame::canLay(const DfMeld& meld) const {
  if (field.empty()) return true;
  const LayContext& context = CurrentLayContext();
  if (context.numberOnly) return LayShape(context).Beats(meld);
  return canLay(meld, context);
}

// The key is stored after the context it belongs to, so a new key never stands beside a context
// built for an earlier state.
void DfGame::RemakeLayContext(const LayContextKey& now) const {
  layContext_ = MakeLayContext();
  layKey_ = now;
}

// Gathers what canLay needs from the rules, the field states and the last meld, so that testing
// many melds doesn't repeat the lookups. It dereferences the last meld, so the field must not be
// empty.
DfGame::LayContext DfGame::MakeLayContext() const {
  // One pass over the field states instead of one search per state.
  const uint32_t states = fieldStatus.bits();
  const auto has = [states](Status status) { return (states & StatusBit(status)) != 0; };
  LayContext context;
  context.meldLast = MeldLast();
  bool reverse = has(Status::KAKUMEI);
  // While a delayed counter-revolution is pending, the direction stored in preKakumei counts
  // instead of the current state.
  if (has(Status::KAKUMEI_GAESHI) &&
      rule.kakumeiGaeshi == DfRule::EnumKakumeiGaeshi::DELAY_KAKUMEI) {
    reverse = preKakumei;
  }
  // The two reversals cancel out: a revolution with JBACK on gives false, the normal order, and
  // either one alone gives true.
  context.rankReverse = reverse != has(Status::JBACK);
  const DfMeld& last = *context.meldLast;
  context.numberLast = Num(last.getNumber(context.rankReverse));
  // Without overlap the last sequence is read with the flag turned round, while canLay reads the
  // new meld with the flag as it is. With overlap allowed, both sides are read with the same flag.
  if (last.type == Type::SEQ && !rule.kaidanCanOverlap) {
    context.numberLast = Num(last.getNumber(!context.rankReverse));
  }
  context.only333 = has(Status::ONLY_333);
  context.gaeshi999 = has(Status::_999_GAESHI);
  context.tome4 = has(Status::_4TOME);
  context.suitLock = has(Status::SHIBARI_SUIT);
  context.numberLock = has(Status::SHIBARI_NUMBER);
  context.anythingReturn =
      rule.kakumeiGaeshi == DfRule::EnumKakumeiGaeshi::ANYTHING && has(Status::KAKUMEI_GAESHI);
  context.sand = rule.sunaArashi && !has(Status::_666);
  // Plain means that no rule can accept a meld of another type or size. The sandstorm rule alone
  // rules it out for as long as the _666 state is off, even if nobody holds three 3s.
  context.plain = !context.sand && !context.only333 && !context.anythingReturn &&
                  !context.gaeshi999 && !context.tome4;
  context.lastType = last.type;
  context.lastSize = last.cards.size();
  // The size test comes first and guards the access to the first card.
  context.spade3 = rule.spade3 && Size(last) == 1 && last.cards[0]->isJK() && !has(Status::_666);
  context.downNumber = rule.downNumber && last.type != Type::SEQ;
  if (context.downNumber) {
    // The target lies one step on the losing side: after a last number of 9 it is 8, and while
    // reversed it is 10.
    context.downNumberTarget = Num(last.getNumber(false)) + (context.rankReverse ? 1 : -1);
    for (const DfCard* card : last.cards) context.lastSuits |= 1u << static_cast<int>(card->suit);
  }
  context.beatingNumbers = BeatingNumbers(context.numberLast, context.rankReverse);
  // With the locks and exceptions off, only type, size and number decide, which is what the
  // LayShape shortcut relies on. A new rule that looks at anything else has to clear this flag.
  context.numberOnly = context.plain && !context.spade3 && !context.suitLock &&
                       !context.numberLock && !context.downNumber;
  return context;
}

// The context must describe the current field, since the helpers called here read the live states
// and shibariSuit as well.
bool DfGame::canLay(const DfMeld& meld, const LayContext& context) const {
  // The rules in order; the first that decides gives the answer.
  if (!context.plain) {
    const DfMeld* meldLast = context.meldLast;
    // Stands ahead of the ONLY_333 test, which turns away everything that gets past it.
    if (context.sand && Size(meld) == 3 && meld.CheckNumAll(Number::_03, JkAll())) return true;
    if (context.only333) return false;
    // A failed counter falls through to the ordinary rules, whereas the two tests after it give
    // the final answer either way.
    if (context.anythingReturn && checkKakumeiGaeshi(meld, meldLast)) return true;
    if (context.gaeshi999) return check999Gaeshi(meld);
    if (context.tome4) return check4Tome(meld, meldLast);
  }
  if (meld.type != context.lastType || meld.cards.size() != context.lastSize) return false;
  // Accepted before the locks, so neither a suit lock nor a number lock can stop this reply to a
  // single joker.
  if (context.spade3 && meld.cards.size() == 1 && meld.cards[0] == DfCard::S03) return true;
  if (context.suitLock && !checkMeldShibari(meld, shibariSuit)) return false;
  // Passing a lock isn't enough by itself: the meld must still beat the last number or fit the
  // down-number rule below.
  if (context.numberLock && !checkMeldKazuShibari(meld, context.numberLast, context.rankReverse)) {
    return false;
  }
  // Accepts a number that checkNumber would refuse. It comes after the locks, so they still bind
  // such a meld.
  if (context.downNumber && DownNumberFits(meld, context)) return true;
  return checkNumber(context.numberLast, Num(meld.getNumber(context.rankReverse)),
                     context.rankReverse);
}

// Must keep the same rule as checkDownNumber. A joker passes the suit test, and any other card
// needs its suit's bit in the mask of the last meld's suits.
bool DfGame::DownNumberFits(const DfMeld& meld, const LayContext& context) {
  // checkDownNumber for a meld of the last meld's type, with the field's side precomputed.
  if (Num(meld.getNumber(false)) != context.downNumberTarget) return false;
  return std::all_of(meld.cards.begin(), meld.cards.end(), [&](const DfCard* card) {
    return card->isJK() || (context.lastSuits & (1u << static_cast<int>(card->suit))) != 0;
  });
}

// Bit i stands for number i. With a last number of 5, the normal order sets bits 6 and up;
// reversed, (1 << 5) - 1 sets bits 0 to 4 and the joker's bit is added. The number plus one must
// stay below 32, or the shift is undefined.
uint32_t DfGame::BeatingNumbers(int numberLast, bool reverse) {
  // checkNumber for every number at once: reversed, the lower numbers and the joker beat a
  // last meld that is no joker; otherwise the higher numbers do.
  const int jk = Num(Number::JK);
  if (reverse && numberLast != jk) {
    return ((1u << static_cast<unsigned>(numberLast)) - 1u) | (1u << static_cast<unsigned>(jk));
  }
  return ~0u << static_cast<unsigned>(numberLast + 1);
}

// A joker on either side is compared in the normal direction even while reversed, so a reversal
// doesn't weaken it. Without jokers, 4 beats 5 when reversed and loses to it otherwise. Equal
// numbers never beat each other.
bool DfGame::checkNumber(int numberLast, int numberNext, bool reverse) {
  const int jk = Num(Number::JK);
  if (reverse && numberLast != jk && numberNext != jk) return numberNext < numberLast;
  return numberNext > numberLast;
}

bool DfGame::checkSunaArashi(const DfMeld& meld) const {
  return rule.sunaArashi && !HasStatus(Status::_666) && Size(meld) == 3 &&
         meld.CheckNumAll(Number::_03, JkAll());
}

// Compares sizes but not types, so a four-card sequence can answer four of a kind if sequences
// count as revolutions.
bool DfGame::checkKakumeiGaeshi(const DfMeld& meld, const DfMeld* meldLast) const {
  return rule.kakumeiGaeshi == DfRule::EnumKakumeiGaeshi::ANYTHING &&
         HasStatus(Status::KAKUMEI_GAESHI) && meldLast != nullptr && Size(meld) > 3 &&
         Size(meld) == Size(*meldLast) && checkKakumei(meld);
}

bool DfGame::check999Gaeshi(const DfMeld& meld) const {
  return HasStatus(Status::_999_GAESHI) && Size(meld) == 3 &&
         meld.CheckNumAll(Number::_06, JkAll());
}

// Needs twice as many cards as the last meld: two 4s on a single, four on a pair.
bool DfGame::check4Tome(const DfMeld& meld, const DfMeld* meldLast) const {
  return rule._4tome && HasStatus(Status::_4TOME) && meldLast != nullptr &&
         !HasStatus(Status::_666) && Size(meld) == 2 * Size(*meldLast) &&
         meld.CheckNumAll(Number::_04, JkAll());
}

bool DfGame::checkSpadeThree(const DfMeld& meld, const DfMeld* meldLast) const {
  // Both melds hold at most one card; an empty one never matches.
  return rule.spade3 && meldLast != nullptr && Size(meld) == 1 && Size(*meldLast) == 1 &&
         meld.cards[0] == DfCard::S03 && meldLast->cards[0]->isJK() && !HasStatus(Status::_666);
}

// Counts cards that satisfy the lock and wants at least as many as there are locked suits. With
// two suits locked, a pair of one locked suit and a joker counts 2 and passes. In a sequence a
// joker counts for nothing.
bool DfGame::checkMeldShibari(const DfMeld& meld, const std::vector<DfCard::Suit>& suitList) const {
  int count = 0;
  for (const DfCard* card : meld.cards) {
    if (card->isJK()) {
      if (meld.type != Type::SEQ) ++count;
    } else if (std::find(suitList.begin(), suitList.end(), card->suit) != suitList.end()) {
      ++count;
    }
  }
  return count >= static_cast<int>(suitList.size());
}

// The number must be exactly one step on: after 7 only 8 fits, or 6 while reversed. A joker fits
// at any time, a sequence never.
bool DfGame::checkMeldKazuShibari(const DfMeld& meld, int numberLast, bool rankReverse) const {
  if (meld.type == Type::SEQ) return false;
  const int number = Num(meld.getNumber(false));
  return number == Num(Number::JK) || number == numberLast + (rankReverse ? -1 : 1);
}

// Looks one step the opposite way from the number lock. It is the form for callers without a
// LayContext; a missing last meld gives false.
bool DfGame::checkDownNumber(const DfMeld* meldLast, const DfMeld& meld, bool reverse) const {
  if (meldLast == nullptr || !rule.downNumber || meld.type == Type::SEQ) return false;
  if (Num(meld.getNumber(false)) != Num(meldLast->getNumber(false)) + (reverse ? 1 : -1)) {
    return false;
  }
  return std::all_of(meld.cards.begin(), meld.cards.end(), [&](const DfCard* card) {
    return card->isJK() || SuitIn(card->suit, *meldLast);
  });
}

// Tells whether going out with this meld is forbidden. The tests are independent, and the first
// hit decides. `kakumei` moves the top number from 2 to 3.
bool DfGame::checkKinshiAgari(const DfMeld& meld, bool kakumei, const DfMeld* meldLast) const {
  if (!rule.kinshi) return false;
  const Number top = kakumei ? Number::_03 : Number::_02;
  // HARD forbids the top number anywhere in the meld, even inside a sequence; NORMAL only when it
  // is the number of a meld that is no sequence.
  if (rule.kinshi2or3 == DfRule::EnumKinsh::HARD && meld.containsNumber(top, JkAll())) return true;
  if (rule.kinshi2or3 == DfRule::EnumKinsh::NORMAL && meld.type != Type::SEQ &&
      meld.getNumber(kakumei) == top) {
    return true;
  }
  if (rule.kinshi8giri && check8giri(meld)) return true;
  if (rule.kinshiJback && checkJback(meld)) return true;
  const int jokers = meld.getJkNum();
  if (rule.kinshiJk == DfRule::EnumKinsh::HARD && jokers > 0) return true;
  // NORMAL forbids melds made of jokers alone, so a pair with one joker passes here but not under
  // HARD. The test for more than zero keeps an empty meld from matching.
  if (rule.kinshiJk == DfRule::EnumKinsh::NORMAL && jokers == Size(meld) && jokers > 0) {
    return true;
  }
  // NORMAL forbids the spade 3 only as the reply to a single joker; HARD forbids it whenever it is
  // laid alone.
  if (rule.kinshiSupe3 == DfRule::EnumKinsh::OFF) return false;
  if (checkSpadeThree(meld, meldLast)) return true;
  return rule.kinshiSupe3 == DfRule::EnumKinsh::HARD && Size(meld) == 1 &&
         meld.cards[0] == DfCard::S03;
}

bool DfGame::disableKaidanKouka(const DfMeld& meld) const {
  return !rule.kaidanKouka && meld.type == Type::SEQ;
}

// The single-number effects share this gate: the rule is on, the _666 state is off, and a sequence
// counts only if sequences carry effects. One matching card is then enough.
bool DfGame::check8giri(const DfMeld& meld) const {
  return rule.hatigiri && !HasStatus(Status::_666) && !disableKaidanKouka(meld) &&
         meld.containsNumber(Number::_08, JkAll());
}

bool DfGame::checkJback(const DfMeld& meld) const {
  return rule.jBack && !HasStatus(Status::_666) && !disableKaidanKouka(meld) &&
         meld.containsNumber(Number::_11, JkAll());
}

// The return is reported only on top of a valid J-back, and it takes a triple; a pair of jacks
// gives true with jReturn false.
bool DfGame::checkJback(const DfMeld& meld, bool& jReturn) const {
  jReturn = false;
  if (!checkJback(meld)) return false;
  jReturn = rule.jReturn && meld.type == Type::PAIR && Size(meld) == 3 &&
            meld.CheckNumAll(Number::_11, JkAll());
  return true;
}

// Both results are cleared before the early return, so the caller never sees stale values. One
// sequence can set both.
void DfGame::checkSkip(const DfMeld& meld, bool& _5Skip, bool& _13Skip) const {
  _5Skip = false;
  _13Skip = false;
  if (!rule.skip || HasStatus(Status::_666) || disableKaidanKouka(meld)) return;
  _5Skip = rule._5Skip && meld.containsNumber(Number::_05, JkAll());
  _13Skip = rule._13Skip && meld.containsNumber(Number::_13, JkAll());
}

void DfGame::checkReverse(const DfMeld& meld, bool& _9Reverse, bool& _12Reverse) const {
  _9Reverse = false;
  _12Reverse = false;
  if (!rule.reverse || HasStatus(Status::_666) || disableKaidanKouka(meld)) return;
  _9Reverse = rule._9Reverse && meld.containsNumber(Number::_09, JkAll());
  _12Reverse = rule._12Reverse && meld.containsNumber(Number::_12, JkAll());
}

bool DfGame::check12Bomber(const DfMeld& meld) const {
  return rule._12Bomber && !HasStatus(Status::_666) && !disableKaidanKouka(meld) &&
         meld.containsNumber(Number::_12, JkAll());
}

bool DfGame::check10Sute(const DfMeld& meld) const {
  return rule._10Sute && !HasStatus(Status::_666) && !disableKaidanKouka(meld) &&
         meld.containsNumber(Number::_10, JkAll());
}

bool DfGame::check7Watashi(const DfMeld& meld) const {
  return rule._7Watashi && !HasStatus(Status::_666) && !disableKaidanKouka(meld) &&
         meld.containsNumber(Number::_07, JkAll());
}

bool DfGame::check99Sya(const DfMeld& meld) const {
  return rule._99Sya && !HasStatus(Status::_666) && Size(meld) == 2 &&
         meld.CheckNumAll(Number::_09, JkAll());
}

bool DfGame::check66(const DfMeld& meld) const {
  return rule._66 && !HasStatus(Status::_666) && Size(meld) == 2 &&
         meld.CheckNumAll(Number::_06, JkAll());
}

// This and the next two don't look at the _666 state themselves; checkKakumei does so before it
// calls them.
bool DfGame::check777(const DfMeld& meld) const {
  return rule.kakumei && rule._777 && Size(meld) == 3 && meld.CheckNumAll(Number::_07, JkAll());
}

bool DfGame::check666(const DfMeld& meld) const {
  return rule.kakumei && rule._666 && Size(meld) == 3 && meld.CheckNumAll(Number::_06, JkAll());
}

bool DfGame::check999(const DfMeld& meld) const {
  return rule.kakumei && rule._999 && Size(meld) == 3 && meld.CheckNumAll(Number::_09, JkAll());
}

bool DfGame::checkKakumei(const DfMeld& meld) const {
  if (!rule.kakumei || HasStatus(Status::_666)) return false;
  // Triples are settled first, so they are held neither to the joker ban nor to the four-card
  // minimum below.
  if (check999(meld) || check999Gaeshi(meld) || check666(meld) || check777(meld)) return true;
  if (!rule.kakumeiJk && meld.getJkNum() > 0) return false;
  if (Size(meld) < 4) return false;
  return (meld.type == Type::PAIR && rule.kakumeiPair) ||
         (meld.type == Type::SEQ && rule.kakumeiKaidan);
}

// Wants all four suits among the cards, with each joker taken as the card it stands for. Three
// cards mark at most three suits, so no separate length test is needed.
bool DfGame::IsEmperor(const DfMeld& meld) const {
  if (!rule.kaidan || !rule.emperor || meld.type != Type::SEQ) return false;
  bool seen[4] = {false, false, false, false};
  for (const DfCard* card : meld.cards) {
    const int suit = static_cast<int>(meld.JkToCard(card)->suit);
    if (suit >= 0 && suit < 4) seen[suit] = true;
  }
  return seen[0] && seen[1] && seen[2] && seen[3];
}

// Tells whether this meld, laid on the last one, starts a suit lock. The suits found are added to
// suitsResult, which may be null and isn't cleared here. With only shibariGeki on, the caller must
// report a number match through shibariKazu.
bool DfGame::checkShibariSuit(const DfMeld& meld, const DfMeld* meldLast, bool /*reverse*/,
                              std::vector<DfCard::Suit>* suitsResult, bool shibariKazu) const {
  if (!rule.shibari || HasStatus(Status::_666)) return false;
  if (meldLast == nullptr) return false;
  if (!rule.shibariSuit && !(rule.shibariGeki && shibariKazu)) return false;
  if (meldLast->type == Type::PAIR && Size(*meldLast) > 3) return false;
  // A fixed array avoids an allocation; matches past the eighth are counted but not stored.
  DfCard::Suit matching[8];
  int matches = 0;
  for (const DfCard* card : meld.cards) {
    if (card->isJK() || !SuitIn(card->suit, *meldLast)) continue;
    if (matches < 8) matching[matches] = card->suit;
    ++matches;
  }
  if (matches == 0) return false;
  if (meld.type == Type::PAIR) {
    if (rule.ryouShiba == DfRule::EnumRyouShiba::OFF) return false;
    // ON needs every card to match. Jokers were skipped in the count, so a pair of a matching card
    // and a joker has 1 of 2 and starts no lock.
    if (rule.ryouShiba == DfRule::EnumRyouShiba::ON && matches != Size(meld)) return false;
  } else if (meld.getJkNum() > 0 || meldLast->getJkNum() > 0) {
    return false;
  }
  if (suitsResult != nullptr) {
    for (int i = 0; i < std::min(matches, 8); ++i) {
      if (std::find(suitsResult->begin(), suitsResult->end(), matching[i]) == suitsResult->end()) {
        suitsResult->push_back(matching[i]);
      }
    }
  }
  return true;
}

// Asks for exactly one step up, or down when reversed. With only shibariGeki on, a suit lock must
// already be in force.
bool DfGame::checkShibariNumber(const DfMeld& meld, const DfMeld* meldLast, bool reverse) const {
  if (!rule.shibari || HasStatus(Status::_666)) return false;
  if (meldLast == nullptr) return false;
  if (!rule.shibariKazu && !(rule.shibariGeki && HasStatus(Status::SHIBARI_SUIT))) return false;
  if (meldLast->type == Type::SEQ) return false;
  return Num(meld.getNumber(false)) == Num(meldLast->getNumber(false)) + (reverse ? -1 : 1);
}

// A joker in a pair counts without a look at the pair's number, so the meld should be known to
// hold the target first. Two 7s and a joker give 3 for target 7, or 2 with jkKouka OFF. In a
// sequence the joker counts only where it stands for the target.
int DfGame::GetNumEffect(const DfMeld& meld, Number numberTarget) const {
  int count = 0;
  const bool jokersCount = rule.jkKouka != DfRule::EnumJkKouka::OFF;
  for (const DfCard* card : meld.cards) {
    if (!card->isJK()) {
      if (card->number == numberTarget) ++count;
    } else if (jokersCount) {
      if (meld.type == Type::PAIR) {
        ++count;
      } else if (meld.type == Type::SEQ && meld.JkToCard(card)->number == numberTarget) {
        ++count;
      }
    }
  }
  return count;
}

int DfGame::GetShibariCountMax() const {
  int best = std::max(0, shibariCountNumber);
  for (int count : shibariCount) best = std::max(best, count);
  return best;
}

}  // namespace daifugo
