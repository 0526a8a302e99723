// The resume string and the payloads of the table's action calls over outside input. The
// first byte picks the reader; the rest is the decoded payload (or, for the last reader, the
// text itself). A read ends in a value or a DataError, and what was read writes back to a
// payload that reads to the same value.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "rules/Base64.h"
#include "rules/DataError.h"
#include "table/ResumeString.h"
#include "table/TableCallPayload.h"

namespace daifugo::fuzz {
namespace {

using table::ResumeString;
using table::TableCallPayload;

// The input text is not compared with the rewritten one; the round trip starts from what was read.
// Inboxes are compared through their encoding: creating a string from the reread inboxes must give
// the same text as the first time.
void Resume(const std::string& text) {
  std::optional<std::vector<uint8_t>> replay;
  ResumeString::Inboxes inboxes{};
  ResumeString::Read(text, replay, inboxes);
  // A read that returns without throwing must have set the replay, which is dereferenced next. An
  // empty log still counts as a value.
  FUZZ_CHECK(replay.has_value());
  const std::string written = ResumeString::Create(*replay, inboxes);
  std::optional<std::vector<uint8_t>> again;
  ResumeString::Inboxes reread{};
  ResumeString::Read(written, again, reread);
  FUZZ_CHECK(again == replay);
  FUZZ_CHECK(ResumeString::Create(*again, reread) == written);
}

// Reads run in payload order, action id, seat, then meld, and the second pass must repeat that
// order on the rebuilt payload.
void Meld(const std::string& text) {
  TableCallPayload p(text);
  const int32_t actionId = p.ReadActionId();
  const int seat = p.ReadSeat();
  DfMeld meld;
  bool doKakumei = false;
  p.ReadMeld(meld, doKakumei);
  TableCallPayload again(TableCallPayload::Meld(actionId, seat, meld, doKakumei));
  FUZZ_CHECK(again.ReadActionId() == actionId);
  FUZZ_CHECK(again.ReadSeat() == seat);
  DfMeld reread;
  // Starts as the opposite of the expected flag, so a ReadMeld that left it untouched would fail
  // the check below.
  bool kakumeiAgain = !doKakumei;
  again.ReadMeld(reread, kakumeiAgain);
  // The melds are compared by their text form, so only differences that ToString shows are caught.
  FUZZ_CHECK(reread.ToString() == meld.ToString() && kakumeiAgain == doKakumei);
}

void Cards(const std::string& text) {
  TableCallPayload p(text);
  const int32_t actionId = p.ReadActionId();
  const int seat = p.ReadSeat();
  const DfGame::GetCardsType type = p.ReadCardsType();
  const DfGame::CardList cards = p.ReadCards();
  TableCallPayload again(TableCallPayload::Cards(actionId, seat, type, cards));
  // && evaluates left to right, which keeps the reads in payload order here and in the next check.
  // Swapping the operands would change which field is read first.
  FUZZ_CHECK(again.ReadActionId() == actionId && again.ReadSeat() == seat);
  FUZZ_CHECK(again.ReadCardsType() == type && again.ReadCards() == cards);
}

void GenerateSeeds(Seeds& seeds) {
  // Turns the Base64 text back into raw bytes behind a selector byte. The entry point encodes
  // those bytes again, so the reader gets the payload the seed was made from.
  const auto add = [&seeds](uint8_t selector, const std::string& text) {
    Bytes bytes = Base64::Decode(text);
    bytes.insert(bytes.begin(), selector);
    seeds.Add(bytes);
  };
  ResumeString::Inboxes inboxes{};
  DfMeld meld;
  meld.type = DfMeld::Type::SEQ;
  for (const DfCard* card : DfCard::GetCards("H07,H08,JK1")) meld.addCard(card);
  // The joker stands for H09, which completes the run H07, H08, H09.
  meld.addJkMap(DfCard::JK1, DfCard::H09);
  inboxes[1].EnqueueAction(4, meld, true);
  inboxes[1].EnqueueActionPass(7);
  inboxes[3].EnqueueCards(5, DfGame::GetCardsType::_7WATASHI, DfCard::GetCards("S03"));
  // An empty card list is a seed of its own, next to the one-card answer above it.
  inboxes[3].EnqueueCards(5, DfGame::GetCardsType::_10SUTE, {});
  add(0, ResumeString::Create(std::vector<uint8_t>{1, 2, 3}, inboxes));
  add(0, ResumeString::Create({}, ResumeString::Inboxes{}));
  add(1, TableCallPayload::Meld(4, 1, meld, false));
  add(2, TableCallPayload::Cards(5, 3, DfGame::GetCardsType::SWAP, DfCard::GetCards("S03,D02")));
  // Selector 3 takes the text as it stands, so this seed skips the decoding that add does.
  Bytes text = ToBytes(ResumeString::Create(std::vector<uint8_t>{9}, inboxes));
  text.insert(text.begin(), 3);
  seeds.Add(text);
}

}  // namespace
}  // namespace daifugo::fuzz

DAIFUGO_FUZZ_SEEDS(daifugo::fuzz::GenerateSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace daifugo::fuzz;
  // Without a first byte there is no selector, and size - 1 would wrap round to a huge length.
  if (size == 0) return 0;
  const std::span<const uint8_t> rest(data + 1, size - 1);
  // The readers expect Base64 text. Encoding the raw bytes here lets mutations reach the payload
  // fields instead of failing in the Base64 layer; the default case leaves that layer exposed.
  const std::string encoded = daifugo::Base64::Encode(rest);
  try {
    // The remainder makes each byte value pick a reader: 6 gives 2 and goes to Cards.
    switch (data[0] % 4) {
      case 0:
        Resume(encoded);
        break;
      case 1:
        Meld(encoded);
        break;
      case 2:
        Cards(encoded);
        break;
      default:
        Resume(std::string(AsText(rest.data(), rest.size())));
        break;
    }
  } catch (const daifugo::DataError&) {
  }
  return 0;
}
