/*
 * Builds, queries and serializes a meld whose card list stays sorted by id, with an optional map
 * from jokers to the cards they stand for. Changes that add cards re-sort the list, and the number
 * queries rely on that order and on the list's bit mask to settle cases without a walk. In a
 * sequence they also look through the joker map. Write and Read must agree field by field: type,
 * cards, map count, map entries.
 */
#include "rules/DfMeld.h"

#include <algorithm>

#include "rules/BinaryReader.h"
#include "rules/BinaryWriter.h"
#include "rules/DataError.h"

namespace daifugo {

void DfMeld::clear() {
  // Resetting the map, not just emptying it, matters to Write: no map is written as -1, an empty
  // one as 0.
  type = Type::SINGLE;
  cards.clear();
  jkMap.reset();
}

void DfMeld::addCard(const DfCard* card) {
  cards.push_back(card);
  SortCards();
}

void DfMeld::AddFrom(const DfMeld& meld) {
  // Into an empty meld (an answer being filled in) the list and its set are copied whole.
  if (cards.empty()) {
    cards = meld.cards;
  } else {
    cards.insert(cards.end(), meld.cards.begin(), meld.cards.end());
  }
  SortCards();
  if (meld.jkMap) {
    // Going through addJkMap means a joker mapped in both melds ends up with the other meld's
    // card.
    for (const auto& [jk, card] : *meld.jkMap) addJkMap(jk, card);
  }
}

void DfMeld::addJkMap(const DfCard* jk, const DfCard* card) {
  if (!jkMap) jkMap.emplace();
  for (auto& entry : *jkMap) {
    if (entry.first == jk) {
      // Replacing in place keeps the joker's position, and so the order Write puts out.
      entry.second = card;
      return;
    }
  }
  jkMap->emplace_back(jk, card);
}

// Dereferences the map unchecked, so the caller must know it exists, as JkToCard does. A joker
// without an entry comes back as itself.
const DfCard* DfMeld::MappedJoker(const DfCard* card) const {
  for (const auto& [jk, mapped] : *jkMap) {
    if (jk == card) return mapped;
  }
  return card;
}

DfCard::Number DfMeld::SequenceNumber(bool reverse) const {
  // Needs a non-empty meld, which getNumber ensures. For S04, S05 and a joker mapped to S03 the
  // result is 03, or 05 when reverse.
  DfCard::Number result = cards.front()->number;
  for (size_t i = 1; i < cards.size(); ++i) {
    const DfCard::Number n = JkToCard(cards[i])->number;
    result = reverse ? std::max(result, n) : std::min(result, n);
  }
  return result;
}

bool DfMeld::containsNumber(DfCard::Number number, bool jkMapping) const {
  const uint64_t mask = cards.mask();
  if ((mask & DfMeldCards::NumberMask(number)) != 0) return true;
  // Only a mapped joker of a sequence counts for another number than its own.
  if (!jkMapping || type != Type::SEQ || !jkMap || (mask & DfMeldCards::kJokerMask) == 0) {
    return false;
  }
  return std::any_of(cards.begin(), cards.end(), [&](const DfCard* card) {
    return card->number == number || (jkMapping && JkToCard(card)->number == number);
  });
}

bool DfMeld::JokerCountsFor(const DfCard* card, DfCard::Number number) const {
  if (!card->isJK()) return false;
  if (type == Type::PAIR) return true;
  return type == Type::SEQ && JkToCard(card)->number == number;
}

// With jkMapping, a pair of S07 and a joker passes for 07; without it the joker fails the test. An
// empty meld has an empty mask and fails at once.
bool DfMeld::CheckNumAll(DfCard::Number number, bool jkMapping) const {
  if ((cards.mask() & DfMeldCards::NumberMask(number)) == 0) return false;  // no real card
  bool anyReal = false;
  for (const DfCard* card : cards) {
    if (card->number == number) {
      anyReal = true;
    } else if (!(jkMapping && JokerCountsFor(card, number))) {
      return false;
    }
  }
  return anyReal;
}

int DfMeld::getJkNum() const {
  if ((cards.mask() & DfMeldCards::kJokerMask) == 0) return 0;
  // The mask only tells whether a joker is present, so the list itself is counted.
  return static_cast<int>(
      std::count_if(cards.begin(), cards.end(), [](const DfCard* c) { return c->isJK(); }));
}

bool DfMeld::equalCards(std::span<const DfCard* const> _cards) const {
  // The four-iterator form also compares lengths, so a mere prefix is not equal.
  return std::equal(cards.begin(), cards.end(), _cards.begin(), _cards.end());
}

const char* DfMeld::TypeName(Type type) {
  switch (type) {
    case Type::SINGLE:
      return "SINGLE";
    case Type::PAIR:
      return "PAIR";
    case Type::SEQ:
      return "SEQ";
  }
  return "?";
}

std::string DfMeld::ToString() const {
  std::string text = "DfMeld: ";
  text += TypeName(type);
  text += ": ";
  for (const DfCard* card : cards) {
    text += card->ToString();
    text += ',';
  }
  return text;
}

void DfMeld::Write(BinaryWriter& w) const {
  w.WriteSByte(static_cast<int8_t>(type));
  DfCard::WriteList(w, cards);
  if (!jkMap) {
    w.WriteSByte(-1);
    return;
  }
  w.WriteSByte(static_cast<int8_t>(jkMap->size()));
  for (const auto& [jk, card] : *jkMap) {
    DfCard::Write(w, jk);
    DfCard::Write(w, card);
  }
}

void DfMeld::ReadCards(BinaryReader& r) {
  // The card list form of DfCard::ReadList, read straight into the meld's own list.
  cards.clear();
  const uint8_t count = r.ReadByte();
  for (int left = count; left > 0; --left) {
    const DfCard* card = DfCard::Read(r);
    if (card == nullptr) throw DataError(DataError::Kind::Format, "no card in a card list");
    cards.push_back(card);
  }
}

void DfMeld::Read(BinaryReader& r) {
  const int8_t rawType = r.ReadSByte();
  // Checked before the cast, so type never holds a value outside the enum.
  if (rawType < 0 || rawType > static_cast<int8_t>(Type::SEQ)) {
    throw DataError(DataError::Kind::OutOfRange, "meld type=" + std::to_string(rawType));
  }
  type = static_cast<Type>(rawType);
  ReadCards(r);
  SortCards();
  const int8_t mapCount = r.ReadSByte();
  if (mapCount == -1) return;
  if (mapCount < -1) {
    throw DataError(DataError::Kind::OutOfRange, "joker map count=" + std::to_string(mapCount));
  }
  // Filled aside and moved in only when every entry has passed, so a bad entry leaves the old map,
  // though type and cards are already replaced.
  JkMap map;
  for (int left = mapCount; left > 0; --left) {
    const DfCard* jk = DfCard::Read(r);
    const DfCard* card = DfCard::Read(r);
    if (jk == nullptr || !jk->isJK() || card == nullptr) {
      throw DataError(DataError::Kind::Format, "bad joker map entry");
    }
    for (const auto& entry : map) {
      if (entry.first == jk) {
        throw DataError(DataError::Kind::DuplicateKey,
                        "An item with the same key has already been added.");
      }
    }
    map.emplace_back(jk, card);
  }
  jkMap = std::move(map);
}

}  // namespace daifugo
