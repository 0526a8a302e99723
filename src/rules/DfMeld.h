// The cards one player lays in one turn: a single, a pair (two or more of one number) or a
// same-suit sequence. Cards stay sorted by id, so jokers are always last. In a sequence each
// joker may map to the card it stands for; the map keeps insertion order because that order
// is written into the meld form.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "rules/DfCard.h"
#include "rules/DfMeldCards.h"
#include "rules/InlineVector.h"

namespace daifugo {

class BinaryReader;
class BinaryWriter;

class DfMeld {
 public:
  enum class Type : int32_t { SINGLE = 0, PAIR = 1, SEQ = 2 };
  // Joker -> the card it replaces, in insertion order. There are two jokers, so two entries
  // stay inside the meld.
  using JkMap = InlineVector<std::pair<const DfCard*, const DfCard*>, 2>;

  Type type = Type::SINGLE;
  DfMeldCards cards;
  std::optional<JkMap> jkMap;

  void clear();
  void addCard(const DfCard* card);
  // Adds the other meld's cards and map entries; the type is not copied.
  void AddFrom(const DfMeld& meld);
  // Creates the map on first use; sets or replaces the entry of the joker.
  void addJkMap(const DfCard* jk, const DfCard* card);
  // The mapped card of a joker in a sequence; otherwise the card itself.
  // Inline, with the map search out of line: meld generation and the legality test ask this
  // for nearly every card, and most cards are no mapped joker.
  const DfCard* JkToCard(const DfCard* card) const {
    if (type != Type::SEQ || !jkMap || card == nullptr || !card->isJK()) return card;
    return MappedJoker(card);
  }
  // The strength number: the first card's, or for a sequence its lowest number (highest when
  // reverse). An empty meld has BOTTOM.
  DfCard::Number getNumber(bool reverse) const {
    if (cards.empty()) return DfCard::Number::BOTTOM;
    if (type != Type::SEQ || cards.size() == 1) return cards.front()->number;
    return SequenceNumber(reverse);
  }
  bool containsNumber(DfCard::Number number, bool jkMapping) const;
  // Some card really has the number and every other card has it or (with jkMapping) is a
  // joker that counts for it.
  bool CheckNumAll(DfCard::Number number, bool jkMapping) const;
  int getJkNum() const;
  // Exactly these card objects in this order.
  bool equalCards(std::span<const DfCard* const> _cards) const;
  // Debug text: "DfMeld: SEQ: S04,S05,JK1,".
  std::string ToString() const;

  static const char* TypeName(Type type);

  // Meld form: signed byte type, the card list form, signed byte map count (-1 for no map),
  // then per entry the joker and its card in card form.
  void Write(BinaryWriter& w) const;
  // Reads over this meld; -1 leaves the map as it is. Out-of-range types, map keys that are
  // not jokers and repeated keys are DataErrors.
  void Read(BinaryReader& r);

 private:
  DfCard::Number SequenceNumber(bool reverse) const;
  const DfCard* MappedJoker(const DfCard* card) const;
  void SortCards() { cards.SortById(); }
  void ReadCards(BinaryReader& r);
  bool JokerCountsFor(const DfCard* card, DfCard::Number number) const;
};

// Where `meld` stands in `melds`, looking first at `hint` (any value: a wrong one only costs
// the search); melds.size() when the list does not hold that meld object.
inline size_t PositionOfMeld(std::span<const DfMeld* const> melds, const DfMeld* meld,
                             size_t hint) {
  if (hint < melds.size() && melds[hint] == meld) return hint;
  return static_cast<size_t>(std::find(melds.begin(), melds.end(), meld) - melds.begin());
}

}  // namespace daifugo
