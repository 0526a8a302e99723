/*
 * Holds the one table of cards and the lookups that turn a suit and number, an id or a name into a
 * pointer into it. Three tables run in parallel by id: the cards, the pointers in cache and the
 * texts in names, so a position found in one is valid in the others. Text passes through
 * NormaliseName before it is searched, while binary input passes through Read, which hands the
 * byte to the id lookup and so shares its range check. No function here makes a card; the lists
 * built here hold borrowed pointers that nobody has to free.
 */
#include "rules/DfCard.h"

#include <algorithm>
#include <cctype>

#include "rules/BinaryReader.h"
#include "rules/BinaryWriter.h"
#include "rules/DataError.h"

namespace daifugo {

// Constant-initialised: usable from any other static initialiser.
const DfCard DfCard::kCards[DfCard::kCount] = {
    DfCard(DfCard::Suit::SPADE, DfCard::Number::_03, 0),
    DfCard(DfCard::Suit::CLUB, DfCard::Number::_03, 1),
    DfCard(DfCard::Suit::HEART, DfCard::Number::_03, 2),
    DfCard(DfCard::Suit::DIAMOND, DfCard::Number::_03, 3),
    DfCard(DfCard::Suit::SPADE, DfCard::Number::_04, 4),
    DfCard(DfCard::Suit::CLUB, DfCard::Number::_04, 5),
    DfCard(DfCard::Suit::HEART, DfCard::Number::_04, 6),
    DfCard(DfCard::Suit::DIAMOND, DfCard::Number::_04, 7),
    DfCard(DfCard::Suit::SPADE, DfCard::Number::_05, 8),
    DfCard(DfCard::Suit::CLUB, DfCard::Number::_05, 9),
    DfCard(DfCard::Suit::HEART, DfCard::Number::_05, 10),
    DfCard(DfCard::Suit::DIAMOND, DfCard::Number::_05, 11),
    DfCard(DfCard::Suit::SPADE, DfCard::Number::_06, 12),
    DfCard(DfCard::Suit::CLUB, DfCard::Number::_06, 13),
    DfCard(DfCard::Suit::HEART, DfCard::Number::_06, 14),
    DfCard(DfCard::Suit::DIAMOND, DfCard::Number::_06, 15),
    DfCard(DfCard::Suit::SPADE, DfCard::Number::_07, 16),
    DfCard(DfCard::Suit::CLUB, DfCard::Number::_07, 17),
    DfCard(DfCard::Suit::HEART, DfCard::Number::_07, 18),
    DfCard(DfCard::Suit::DIAMOND, DfCard::Number::_07, 19),
    DfCard(DfCard::Suit::SPADE, DfCard::Number::_08, 20),
    DfCard(DfCard::Suit::CLUB, DfCard::Number::_08, 21),
    DfCard(DfCard::Suit::HEART, DfCard::Number::_08, 22),
    DfCard(DfCard::Suit::DIAMOND, DfCard::Number::_08, 23),
    DfCard(DfCard::Suit::SPADE, DfCard::Number::_09, 24),
    DfCard(DfCard::Suit::CLUB, DfCard::Number::_09, 25),
    DfCard(DfCard::Suit::HEART, DfCard::Number::_09, 26),
    DfCard(DfCard::Suit::DIAMOND, DfCard::Number::_09, 27),
    DfCard(DfCard::Suit::SPADE, DfCard::Number::_10, 28),
    DfCard(DfCard::Suit::CLUB, DfCard::Number::_10, 29),
    DfCard(DfCard::Suit::HEART, DfCard::Number::_10, 30),
    DfCard(DfCard::Suit::DIAMOND, DfCard::Number::_10, 31),
    DfCard(DfCard::Suit::SPADE, DfCard::Number::_11, 32),
    DfCard(DfCard::Suit::CLUB, DfCard::Number::_11, 33),
    DfCard(DfCard::Suit::HEART, DfCard::Number::_11, 34),
    DfCard(DfCard::Suit::DIAMOND, DfCard::Number::_11, 35),
    DfCard(DfCard::Suit::SPADE, DfCard::Number::_12, 36),
    DfCard(DfCard::Suit::CLUB, DfCard::Number::_12, 37),
    DfCard(DfCard::Suit::HEART, DfCard::Number::_12, 38),
    DfCard(DfCard::Suit::DIAMOND, DfCard::Number::_12, 39),
    DfCard(DfCard::Suit::SPADE, DfCard::Number::_13, 40),
    DfCard(DfCard::Suit::CLUB, DfCard::Number::_13, 41),
    DfCard(DfCard::Suit::HEART, DfCard::Number::_13, 42),
    DfCard(DfCard::Suit::DIAMOND, DfCard::Number::_13, 43),
    DfCard(DfCard::Suit::SPADE, DfCard::Number::_01, 44),
    DfCard(DfCard::Suit::CLUB, DfCard::Number::_01, 45),
    DfCard(DfCard::Suit::HEART, DfCard::Number::_01, 46),
    DfCard(DfCard::Suit::DIAMOND, DfCard::Number::_01, 47),
    DfCard(DfCard::Suit::SPADE, DfCard::Number::_02, 48),
    DfCard(DfCard::Suit::CLUB, DfCard::Number::_02, 49),
    DfCard(DfCard::Suit::HEART, DfCard::Number::_02, 50),
    DfCard(DfCard::Suit::DIAMOND, DfCard::Number::_02, 51),
    DfCard(DfCard::Suit::JK, DfCard::Number::JK, 52),
    DfCard(DfCard::Suit::JK, DfCard::Number::JK, 53),
};

// Entry i must point to the card whose id is i: the id lookup indexes this array directly, and
// addAll relies on the jokers being the last two entries.
const std::array<const DfCard*, DfCard::kCount> DfCard::cache = {
    &kCards[0],  &kCards[1],  &kCards[2],  &kCards[3],  &kCards[4],  &kCards[5],  &kCards[6],
    &kCards[7],  &kCards[8],  &kCards[9],  &kCards[10], &kCards[11], &kCards[12], &kCards[13],
    &kCards[14], &kCards[15], &kCards[16], &kCards[17], &kCards[18], &kCards[19], &kCards[20],
    &kCards[21], &kCards[22], &kCards[23], &kCards[24], &kCards[25], &kCards[26], &kCards[27],
    &kCards[28], &kCards[29], &kCards[30], &kCards[31], &kCards[32], &kCards[33], &kCards[34],
    &kCards[35], &kCards[36], &kCards[37], &kCards[38], &kCards[39], &kCards[40], &kCards[41],
    &kCards[42], &kCards[43], &kCards[44], &kCards[45], &kCards[46], &kCards[47], &kCards[48],
    &kCards[49], &kCards[50], &kCards[51], &kCards[52], &kCards[53]};

// The order must match the ids, because the name lookup uses the position of a match as an index
// into cache. Entries are upper case and three characters long, the form NormaliseName produces,
// so an entry in lower case would never be found.
const std::array<std::string_view, DfCard::kCount> DfCard::names = {
    "S03", "C03", "H03", "D03", "S04", "C04", "H04", "D04", "S05", "C05", "H05",
    "D05", "S06", "C06", "H06", "D06", "S07", "C07", "H07", "D07", "S08", "C08",
    "H08", "D08", "S09", "C09", "H09", "D09", "S10", "C10", "H10", "D10", "S11",
    "C11", "H11", "D11", "S12", "C12", "H12", "D12", "S13", "C13", "H13", "D13",
    "S01", "C01", "H01", "D01", "S02", "C02", "H02", "D02", "JK1", "JK2"};

// The index in each of these is (strength - 1) * 4 + suit, where strength is the value in Number.
// For S01 that is (12 - 1) * 4 + 0 = 44, since the ace ranks above the king here.
const DfCard* const DfCard::S01 = &kCards[44];
const DfCard* const DfCard::S02 = &kCards[48];
const DfCard* const DfCard::S03 = &kCards[0];
const DfCard* const DfCard::S04 = &kCards[4];
const DfCard* const DfCard::S05 = &kCards[8];
const DfCard* const DfCard::S06 = &kCards[12];
const DfCard* const DfCard::S07 = &kCards[16];
const DfCard* const DfCard::S08 = &kCards[20];
const DfCard* const DfCard::S09 = &kCards[24];
const DfCard* const DfCard::S10 = &kCards[28];
const DfCard* const DfCard::S11 = &kCards[32];
const DfCard* const DfCard::S12 = &kCards[36];
const DfCard* const DfCard::S13 = &kCards[40];
const DfCard* const DfCard::C01 = &kCards[45];
const DfCard* const DfCard::C02 = &kCards[49];
const DfCard* const DfCard::C03 = &kCards[1];
const DfCard* const DfCard::C04 = &kCards[5];
const DfCard* const DfCard::C05 = &kCards[9];
const DfCard* const DfCard::C06 = &kCards[13];
const DfCard* const DfCard::C07 = &kCards[17];
const DfCard* const DfCard::C08 = &kCards[21];
const DfCard* const DfCard::C09 = &kCards[25];
const DfCard* const DfCard::C10 = &kCards[29];
const DfCard* const DfCard::C11 = &kCards[33];
const DfCard* const DfCard::C12 = &kCards[37];
const DfCard* const DfCard::C13 = &kCards[41];
const DfCard* const DfCard::H01 = &kCards[46];
const DfCard* const DfCard::H02 = &kCards[50];
const DfCard* const DfCard::H03 = &kCards[2];
const DfCard* const DfCard::H04 = &kCards[6];
const DfCard* const DfCard::H05 = &kCards[10];
const DfCard* const DfCard::H06 = &kCards[14];
const DfCard* const DfCard::H07 = &kCards[18];
const DfCard* const DfCard::H08 = &kCards[22];
const DfCard* const DfCard::H09 = &kCards[26];
const DfCard* const DfCard::H10 = &kCards[30];
const DfCard* const DfCard::H11 = &kCards[34];
const DfCard* const DfCard::H12 = &kCards[38];
const DfCard* const DfCard::H13 = &kCards[42];
const DfCard* const DfCard::D01 = &kCards[47];
const DfCard* const DfCard::D02 = &kCards[51];
const DfCard* const DfCard::D03 = &kCards[3];
const DfCard* const DfCard::D04 = &kCards[7];
const DfCard* const DfCard::D05 = &kCards[11];
const DfCard* const DfCard::D06 = &kCards[15];
const DfCard* const DfCard::D07 = &kCards[19];
const DfCard* const DfCard::D08 = &kCards[23];
const DfCard* const DfCard::D09 = &kCards[27];
const DfCard* const DfCard::D10 = &kCards[31];
const DfCard* const DfCard::D11 = &kCards[35];
const DfCard* const DfCard::D12 = &kCards[39];
const DfCard* const DfCard::D13 = &kCards[43];
const DfCard* const DfCard::JK1 = &kCards[52];
const DfCard* const DfCard::JK2 = &kCards[53];

namespace {

// Brings a typed name to the spelling used in names: blanks are cut from both ends, letters
// raised, and a zero put into a two-character name. " h4 " becomes "H4" and then "H04". Blanks
// inside the name stay, so such a name is not found later.
std::string NormaliseName(std::string_view name) {
  // The cast is needed because isspace and toupper are undefined for a negative char, which bytes
  // above 127 are where char is signed.
  const auto isBlank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!name.empty() && isBlank(name.front())) name.remove_prefix(1);
  while (!name.empty() && isBlank(name.back())) name.remove_suffix(1);
  std::string upper(name);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Any two characters are widened, not just a suit and a digit: "JK" becomes "J0K", which is no
  // card, so a joker has to be named "JK1" or "JK2".
  if (upper.size() == 2) return std::string{upper[0], '0', upper[1]};
  return upper;
}

}  // namespace

const DfCard* DfCard::GetCard(Suit suit, Number number) {
  // Meld generation asks this for every joker it places, so the 52 cards are found by their
  // id (four suits per number, weakest number first) instead of a walk over all cards.
  const int s = static_cast<int>(suit);
  const int n = static_cast<int>(number);
  // Keeps the sentinels BOTTOM and TOP and both JK values away from the arithmetic below, which
  // would otherwise give the index of a wrong card or one outside the table.
  if (s >= 0 && s < 4 && n >= static_cast<int>(Number::_03) && n <= static_cast<int>(Number::_02)) {
    // Seven of hearts: its number is 5 and _03 is 1, so (5 - 1) * 4 + 2 = 18, the id of H07.
    return &kCards[(n - static_cast<int>(Number::_03)) * 4 + s];
  }
  // Reached only for a joker or for a pair no card carries. Both jokers match JK, JK, and the walk
  // in id order returns id 52; the other joker can be had only by id or name.
  for (const DfCard* card : cache) {
    if (card->suit == suit && card->number == number) return card;
  }
  // A mixed pair such as SPADE with TOP, or JK with _03, ends here; unlike the id and name lookups
  // this one does not throw, so the caller has to test the result.
  return nullptr;
}

const DfCard* DfCard::GetCard(int32_t id) {
  // Must come before the range test, which would refuse -1 along with the other negative ids.
  if (id == -1) return nullptr;
  if (id < 0 || id >= kCount) {
    throw DataError(DataError::Kind::OutOfRange, "card id=" + std::to_string(id) + " out of range");
  }
  return cache[static_cast<size_t>(id)];
}

// The error text carries the normalised name, not the one passed in: "x9" is reported as "X09 not
// found".
const DfCard* DfCard::GetCard(std::string_view name) {
  const std::string wanted = NormaliseName(name);
  // A linear search over 54 short texts; the distance from the start of names is the card's id.
  const auto it = std::find(names.begin(), names.end(), wanted);
  if (it == names.end()) {
    throw DataError(DataError::Kind::NotFound, wanted + " not found");
  }
  return cache[static_cast<size_t>(it - names.begin())];
}

// For "S3,H4" the first comma is at 2, so the piece "S3" is taken and start moves to 3; no further
// comma is found, so the rest, "H4", is the last piece. Blanks around a piece are harmless, and
// repeated names give repeated cards.
std::vector<const DfCard*> DfCard::GetCards(std::string_view namesStr) {
  std::vector<const DfCard*> cards;
  size_t start = 0;
  while (true) {
    const size_t comma = namesStr.find(',', start);
    // Each piece is looked up, empty ones too, so "" or a doubled comma throws NotFound instead of
    // being skipped. The list built so far is then lost with the exception.
    cards.push_back(GetCard(namesStr.substr(
        start, comma == std::string_view::npos ? std::string_view::npos : comma - start)));
    if (comma == std::string_view::npos) break;
    // After a trailing comma start equals the length; substr still accepts that and yields an
    // empty piece, which the lookup refuses.
    start = comma + 1;
  }
  return cards;
}

void DfCard::addAll(std::vector<const DfCard*>& dest, int32_t jkNum) {
  // The clamp keeps the end iterator within cache: 1 gives 53 cards ending with JK1, while 5 is
  // treated as 2 and a negative number as 0.
  const int32_t count = 52 + std::clamp(jkNum, 0, 2);
  dest.insert(dest.end(), cache.begin(), cache.begin() + count);
}

// A comma follows each entry, the last one included, and an empty list gives "[]". A null entry is
// printed as "null", so this can be used on lists that WriteList would refuse.
std::string DfCard::ArrayToString(const std::vector<const DfCard*>* cards) {
  if (cards == nullptr) return "null";
  std::string text = "[";
  for (const DfCard* card : *cards) {
    text += card ? card->ToString() : "null";
    text += ',';
  }
  text += ']';
  return text;
}

void DfCard::Write(BinaryWriter& w, const DfCard* card) {
  // Ids end at 53, so the narrowing to a signed byte loses nothing and -1 stays free to mean no
  // card.
  w.WriteSByte(card ? static_cast<int8_t>(card->id) : int8_t{-1});
}

const DfCard* DfCard::Read(BinaryReader& r) {
  // A byte outside -1..53 throws OutOfRange from the id lookup.
  return GetCard(static_cast<int32_t>(r.ReadSByte()));
}

void DfCard::WriteList(BinaryWriter& w, std::span<const DfCard* const> cards) {
  // The length has to fit the single count byte; testing first means nothing has been written when
  // this throws.
  if (cards.size() > 255) {
    throw DataError(DataError::Kind::OutOfRange, "card list too long");
  }
  w.WriteByte(static_cast<uint8_t>(cards.size()));
  for (const DfCard* card : cards) {
    // Thrown after the count and the earlier cards have gone out, so a writer that raised this
    // holds a partial list.
    if (card == nullptr) throw DataError(DataError::Kind::Format, "no card in a card list");
    Write(w, card);
  }
}

// Replaces the content of dest rather than appending. If an entry is refused midway, dest keeps
// the cards read up to that point.
void DfCard::ReadList(BinaryReader& r, std::vector<const DfCard*>& dest) {
  dest.clear();
  const uint8_t count = r.ReadByte();
  for (int left = count; left > 0; --left) {
    const DfCard* card = Read(r);
    if (card == nullptr) throw DataError(DataError::Kind::Format, "no card in a card list");
    dest.push_back(card);
  }
}

}  // namespace daifugo
