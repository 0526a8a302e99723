#pragma once
// The payloads of the three action calls of the table, each one Base64 string:
//   "EnqueueMeldRPC"   int32 action id, byte seat, the meld form, byte doKakumei (1 or 0)
//   "EnqueuePassRPC"   int32 action id, byte seat
//   "EnqueueCardsRPC"  int32 action id, byte seat, byte card-question type, the card list form
// A receiver reads the action id and the seat first and checks the seat and the sender before
// it reads the rest, so a refused call is never decoded further.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rules/BinaryReader.h"
#include "rules/DfGame.h"
#include "rules/DfMeld.h"

namespace daifugo::table {

class TableCallPayload {
 public:
  using CardList = DfGame::CardList;
  using GetCardsType = DfGame::GetCardsType;

  static std::string Meld(int32_t actionId, int seat, const DfMeld& meld, bool doKakumei);
  static std::string Pass(int32_t actionId, int seat);
  static std::string Cards(int32_t actionId, int seat, GetCardsType type, const CardList& cards);

  // Decodes the Base64 text; text that is not Base64 raises DataError.
  explicit TableCallPayload(std::string_view text);
  TableCallPayload(const TableCallPayload&) = delete;
  TableCallPayload& operator=(const TableCallPayload&) = delete;

  // Every read raises DataError when the payload ends early or a value is out of range.
  int32_t ReadActionId() { return reader_.ReadInt32(); }
  int ReadSeat() { return reader_.ReadByte(); }
  // The meld and the doKakumei byte (any byte but 0 is true).
  void ReadMeld(DfMeld& meld, bool& doKakumei);
  GetCardsType ReadCardsType();
  CardList ReadCards();

 private:
  std::vector<uint8_t> bytes_;
  BinaryReader reader_;
};

}  // namespace daifugo::table
