// The binary forms of cards and melds, and card names, over outside input. The first byte
// picks the reader. Reads end in a value or a DataError; what was read writes back to a form
// that reads to the same value.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "rules/BinaryReader.h"
#include "rules/BinaryWriter.h"
#include "rules/DataError.h"
#include "rules/DfCard.h"
#include "rules/DfMeld.h"

namespace daifugo::fuzz {
namespace {

// Cards are compared by pointer, so a card read back has to be the very same object, not just an
// equal one. Null is a legal result of the read: it must write to a form that reads as null again,
// and the name check is skipped for it because there is no object to ask for a name.
void Card(std::span<const uint8_t> input) {
  BinaryReader r(input);
  const DfCard* card = DfCard::Read(r);
  BinaryWriter w;
  DfCard::Write(w, card);
  BinaryReader again(w.bytes());
  FUZZ_CHECK(DfCard::Read(again) == card);
  if (card) FUZZ_CHECK(DfCard::GetCard(card->ToString()) == card);
}

// The vectors compare element by element, so order, duplicates and null entries all have to
// survive the trip.
void CardList(std::span<const uint8_t> input) {
  BinaryReader r(input);
  std::vector<const DfCard*> cards;
  DfCard::ReadList(r, cards);
  BinaryWriter w;
  DfCard::WriteList(w, cards);
  BinaryReader again(w.bytes());
  std::vector<const DfCard*> reread;
  DfCard::ReadList(again, reread);
  FUZZ_CHECK(reread == cards);
}

bool SameMeld(const DfMeld& a, const DfMeld& b) {
  return a.type == b.type && a.cards == b.cards && a.jkMap == b.jkMap;
}

void Meld(std::span<const uint8_t> input) {
  BinaryReader r(input);
  DfMeld meld;
  meld.Read(r);
  (void)meld.ToString();
  (void)meld.getJkNum();
  // A meld must count as equal to its own card list, whatever cards the input put in it.
  FUZZ_CHECK(meld.equalCards(meld.cards));
  BinaryWriter w;
  meld.Write(w);
  BinaryReader again(w.bytes());
  DfMeld reread;
  reread.Read(again);
  FUZZ_CHECK(SameMeld(meld, reread));
}

// Names as the tutorial scripts and tests write them ("S03,H05,JK1").
void Names(std::span<const uint8_t> input) {
  const std::string_view text = AsText(input.data(), input.size());
  const std::vector<const DfCard*> cards = DfCard::GetCards(text);
  std::string names;
  for (const DfCard* card : cards) {
    // The comma goes in only once a name is there, so two cards give "S03,H05" with no comma at
    // either end.
    if (!names.empty()) names += ',';
    names += card->ToString();
  }
  // The input text is not compared, only the cards it gave, so a spelling that ToString would
  // write differently still passes.
  FUZZ_CHECK(DfCard::GetCards(names) == cards);
}

using Reader = void (*)(std::span<const uint8_t>);
// The position is the selector, and GenerateSeeds writes these positions as plain numbers: moving
// an entry sends its seeds to another reader.
constexpr Reader kReaders[] = {Card, CardList, Meld, Names};
constexpr size_t kReaderCount = sizeof(kReaders) / sizeof(kReaders[0]);

Bytes WithSelector(uint8_t selector, const BinaryWriter& w) {
  Bytes bytes{selector};
  bytes.insert(bytes.end(), w.bytes().begin(), w.bytes().end());
  return bytes;
}

void GenerateSeeds(Seeds& seeds) {
  BinaryWriter card;
  DfCard::Write(card, DfCard::JK2);
  seeds.Add(WithSelector(0, card));
  BinaryWriter list;
  DfCard::WriteList(list, DfCard::GetCards("S03,H13,D01,JK1"));
  seeds.Add(WithSelector(1, list));
  DfMeld pair;
  pair.type = DfMeld::Type::PAIR;
  for (const DfCard* c : DfCard::GetCards("S05,JK1,C05")) pair.addCard(c);
  // Gives the seed a filled jkMap; the SEQ seed below adds no mapping, so both shapes are covered.
  pair.addJkMap(DfCard::JK1, DfCard::H05);
  BinaryWriter meld;
  pair.Write(meld);
  seeds.Add(WithSelector(2, meld));
  DfMeld seq;
  seq.type = DfMeld::Type::SEQ;
  for (const DfCard* c : DfCard::GetCards("D09,D10,D11")) seq.addCard(c);
  BinaryWriter seqForm;
  seq.Write(seqForm);
  seeds.Add(WithSelector(2, seqForm));
  seeds.Add(std::string("\x03") + "S03,H10,JK2,D01");
}

}  // namespace
}  // namespace daifugo::fuzz

DAIFUGO_FUZZ_SEEDS(daifugo::fuzz::GenerateSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace daifugo::fuzz;
  // Without a first byte there is no selector, and size - 1 below would wrap round to a huge
  // length.
  if (size == 0) return 0;
  try {
    // The remainder keeps any byte in range: 6 % 4 = 2 picks Meld. An input of one byte hands its
    // reader an empty span.
    kReaders[data[0] % kReaderCount](std::span<const uint8_t>(data + 1, size - 1));
  } catch (const daifugo::DataError&) {
  }
  return 0;
}
