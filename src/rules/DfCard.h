// The 54 shared, immutable playing cards (52 cards and two jokers). They are made once and
// never anywhere else, so a card is identified by its address or by its id 0..53, and "no card"
// is a null pointer. Ids order the cards by strength, then by suit, with the jokers last.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace daifugo {

class BinaryReader;
class BinaryWriter;

class DfCard {
 public:
  enum class Suit : int32_t { SPADE = 0, CLUB = 1, HEART = 2, DIAMOND = 3, JK = 4 };

  // Strength order, not face value; BOTTOM and TOP are sentinels no card carries.
  enum class Number : int32_t {
    BOTTOM = 0,
    _03 = 1,
    _04 = 2,
    _05 = 3,
    _06 = 4,
    _07 = 5,
    _08 = 6,
    _09 = 7,
    _10 = 8,
    _11 = 9,
    _12 = 10,
    _13 = 11,
    _01 = 12,
    _02 = 13,
    TOP = 14,
    JK = 15,
  };

  static constexpr int kCount = 54;

  const Suit suit;
  const Number number;
  const int32_t id;

  DfCard(const DfCard&) = delete;
  DfCard& operator=(const DfCard&) = delete;

  bool isJK() const { return number == Number::JK || suit == Suit::JK; }
  // This card's bit in a 64-bit card set (ids run 0..53).
  uint64_t Bit() const { return uint64_t{1} << static_cast<unsigned>(id); }
  // The engine's card order: by id.
  static bool CompareById(const DfCard* a, const DfCard* b) { return a->id < b->id; }
  // Suit letter and two-digit face ("S03"), or "JK1" / "JK2".
  std::string ToString() const { return std::string(names[static_cast<size_t>(id)]); }

  // Index = id.
  static const std::array<const DfCard*, kCount> cache;
  static const std::array<std::string_view, kCount> names;
  // Writes the cards of a set (bit = id) to `out` in id order; returns the end of what it
  // wrote.
  static const DfCard** WriteSet(uint64_t set, const DfCard** out) {
    for (uint64_t rest = set; rest != 0; rest &= rest - 1) {
      *out++ = cache[static_cast<size_t>(std::countr_zero(rest))];
    }
    return out;
  }
  // The order of every per-suit loop of the engine.
  static constexpr std::array<Suit, 4> suits4 = {Suit::SPADE, Suit::CLUB, Suit::HEART,
                                                 Suit::DIAMOND};

  static const DfCard *const S01,
      *const S02, *const S03, *const S04, *const S05, *const S06,
                                                          *const S07,
                                                              *const S08,
                                                                  *const S09,
                                                                      *const S10,
                                                                          *const S11,
                                                                              *const S12,
                                                                                  *const S13;
  static const DfCard *const C01,
      *const C02, *const C03, *const C04, *const C05, *const C06,
                                                          *const C07,
                                                              *const C08,
                                                                  *const C09,
                                                                      *const C10,
                                                                          *const C11,
                                                                              *const C12,
                                                                                  *const C13;
  static const DfCard *const H01,
      *const H02, *const H03, *const H04, *const H05, *const H06,
                                                          *const H07,
                                                              *const H08,
                                                                  *const H09,
                                                                      *const H10,
                                                                          *const H11,
                                                                              *const H12,
                                                                                  *const H13;
  static const DfCard *const D01,
      *const D02, *const D03, *const D04, *const D05, *const D06,
                                                          *const D07,
                                                              *const D08,
                                                                  *const D09,
                                                                      *const D10,
                                                                          *const D11,
                                                                              *const D12,
                                                                                  *const D13;
  static const DfCard* const JK1;
  static const DfCard* const JK2;

  template <class Fn>
  static void ActionSuits4(Fn&& action) {
    for (Suit s : suits4) action(s);
  }

  // card1's id minus card2's id.
  static int Compare(const DfCard* card1, const DfCard* card2) { return card1->id - card2->id; }
  // The first card with that suit and number (JK, JK gives JK1); null when there is none.
  static const DfCard* GetCard(Suit suit, Number number);
  // Null for -1; an id outside 0..53 is a DataError::OutOfRange.
  static const DfCard* GetCard(int32_t id);
  // Upper-cased and trimmed, "s3" read as "S03"; an unknown name is a DataError::NotFound
  // with the message "<name> not found".
  static const DfCard* GetCard(std::string_view name);
  // Comma-separated card names, resolved in order ("S3,H4,JK1").
  static std::vector<const DfCard*> GetCards(std::string_view namesStr);
  // Appends the 52 cards and the first jkNum jokers (jkNum 0..2).
  static void addAll(std::vector<const DfCard*>& dest, int32_t jkNum);
  // "[S03,JK1,]"; "null" for no list.
  static std::string ArrayToString(const std::vector<const DfCard*>* cards);
  static std::string ArrayToString(const std::vector<const DfCard*>& cards) {
    return ArrayToString(&cards);
  }

  // Card form: one signed byte, the id or -1 for no card.
  static void Write(BinaryWriter& w, const DfCard* card);
  static const DfCard* Read(BinaryReader& r);
  // Card list form: one unsigned byte count, then the cards. A list holds real cards only, so
  // a "no card" entry is refused on both sides.
  static void WriteList(BinaryWriter& w, std::span<const DfCard* const> cards);
  static void ReadList(BinaryReader& r, std::vector<const DfCard*>& dest);

 private:
  constexpr DfCard(Suit s, Number n, int32_t i) : suit(s), number(n), id(i) {}

  static const DfCard kCards[kCount];
};

}  // namespace daifugo
