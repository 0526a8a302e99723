/*
 * Writes and reads one friend as id, name and friend id, in that order. The id is text in memory
 * but a number XORed with KEY in the file.
 */
#include "social/FriendInfoRv.h"

#include <charconv>

#include "rules/BinaryReader.h"
#include "rules/BinaryWriter.h"
#include "rules/DataError.h"
#include "server/MessagePackData.h"

namespace daifugo {

// The whole text must be a number from 0 to 2147483647: "12a" fails because parsing stops before
// the a, and 2147483648 because it overflows.
std::int32_t ParseStoredUserId(const std::string& text, const char* what) {
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || text.front() == '-' || error != std::errc{} || ptr != end) {
    throw MessagePackError(std::string("not a user id: ") + what);
  }
  return value;
}

void FriendInfoRv::Write(BinaryWriter& writer) const {
  // The id is parsed before anything is written, so a bad one throws without leaving half a
  // record.
  writer.WriteInt32(ParseStoredUserId(uniqueId, "friend") ^ KEY);
  writer.WriteString(name);
  writer.WriteString(friendId);
}

std::string ReadStoredUserId(BinaryReader& reader, std::int32_t key) {
  // XOR with the same key restores the number; a different key would give another id or a negative
  // one, which is refused.
  const std::int32_t id = reader.ReadInt32() ^ key;
  if (id < 0) throw DataError(DataError::Kind::Format, "stored user id " + std::to_string(id));
  return std::to_string(id);
}

FriendInfoRv FriendInfoRv::Read(BinaryReader& reader) {
  FriendInfoRv info;
  info.uniqueId = ReadStoredUserId(reader, KEY);
  info.name = reader.ReadString();
  info.friendId = reader.ReadString();
  return info;
}

}  // namespace daifugo
