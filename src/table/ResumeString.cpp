/*
 * Writes and reads one sequential byte layout, so both directions must handle the fields and seats
 * in the same order.
 */
#include "table/ResumeString.h"

#include "rules/Base64.h"
#include "rules/BinaryReader.h"
#include "rules/BinaryWriter.h"
#include "rules/DataError.h"

namespace daifugo::table {

std::string ResumeString::Create(std::span<const uint8_t> replay, const Inboxes& inboxes) {
  BinaryWriter w;
  // The length prefix marks where the replay ends and the first inbox begins.
  w.WriteInt32(static_cast<int32_t>(replay.size()));
  w.WriteBytes(replay);
  for (const GamePlayer& inbox : inboxes) inbox.WriteQueue(w);
  return Base64::Encode(w.bytes());
}

void ResumeString::Read(std::string_view text, std::optional<std::vector<uint8_t>>& replay,
                        Inboxes& inboxes) {
  const std::vector<uint8_t> bytes = Base64::Decode(text);
  BinaryReader r(bytes);
  const int32_t length = r.ReadInt32();
  if (length < 0) throw DataError(DataError::Kind::OutOfRange, "length=" + std::to_string(length));
  // Checked before the assignment, so a cut-off text raises the error while replay still holds its
  // earlier value.
  if (static_cast<size_t>(length) > r.remaining()) throw DataError::EndOfData();
  replay = r.ReadBytesUpTo(static_cast<size_t>(length));
  for (GamePlayer& inbox : inboxes) inbox.ReadQueue(r);
}

}  // namespace daifugo::table
