/*
 * Turns a table action into Base64 text and back. Each writer puts the same head first and then
 * its own body; the constructor decodes the whole text, and each read then takes the next bytes.
 * Reads must follow the order of writing, since nothing marks where a field starts.
 */
#include "table/TableCallPayload.h"

#include "rules/Base64.h"
#include "rules/BinaryWriter.h"
#include "rules/DataError.h"

namespace daifugo::table {
namespace {

void WriteHead(BinaryWriter& w, int32_t actionId, int seat) {
  w.WriteInt32(actionId);
  // The seat must fit in one byte: 256 would arrive as 0.
  w.WriteByte(static_cast<uint8_t>(seat));
}

}  // namespace

std::string TableCallPayload::Meld(int32_t actionId, int seat, const DfMeld& meld, bool doKakumei) {
  BinaryWriter w;
  WriteHead(w, actionId, seat);
  meld.Write(w);
  w.WriteByte(doKakumei ? 1 : 0);
  return Base64::Encode(w.bytes());
}

std::string TableCallPayload::Pass(int32_t actionId, int seat) {
  BinaryWriter w;
  WriteHead(w, actionId, seat);
  return Base64::Encode(w.bytes());
}

std::string TableCallPayload::Cards(int32_t actionId, int seat, GetCardsType type,
                                    const CardList& cards) {
  BinaryWriter w;
  WriteHead(w, actionId, seat);
  w.WriteByte(static_cast<uint8_t>(type));
  DfCard::WriteList(w, cards);
  return Base64::Encode(w.bytes());
}

// The reader is built from the decoded bytes, so bytes_ must stay declared before reader_.
TableCallPayload::TableCallPayload(std::string_view text)
    : bytes_(Base64::Decode(text)), reader_(bytes_) {}

void TableCallPayload::ReadMeld(DfMeld& meld, bool& doKakumei) {
  meld = DfMeld();
  meld.Read(reader_);
  doKakumei = reader_.ReadByte() != 0;
}

DfGame::GetCardsType TableCallPayload::ReadCardsType() {
  const uint8_t type = reader_.ReadByte();
  // A type added with a value above SWAP_HINMIN is refused until this bound is raised.
  if (type > static_cast<uint8_t>(GetCardsType::SWAP_HINMIN)) {
    throw DataError(DataError::Kind::OutOfRange, "cardsType=" + std::to_string(type));
  }
  return static_cast<GetCardsType>(type);
}

DfGame::CardList TableCallPayload::ReadCards() {
  CardList cards;
  DfCard::ReadList(reader_, cards);
  return cards;
}

}  // namespace daifugo::table
