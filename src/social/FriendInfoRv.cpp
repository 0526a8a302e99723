#include "social/FriendInfoRv.h"

#include <charconv>

#include "rules/BinaryReader.h"
#include "rules/BinaryWriter.h"
#include "server/MessagePackData.h"

namespace daifugo {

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
  writer.WriteInt32(ParseStoredUserId(uniqueId, "friend") ^ KEY);
  writer.WriteString(name);
  writer.WriteString(friendId);
}

FriendInfoRv FriendInfoRv::Read(BinaryReader& reader) {
  FriendInfoRv info;
  info.uniqueId = std::to_string(reader.ReadInt32() ^ KEY);
  info.name = reader.ReadString();
  info.friendId = reader.ReadString();
  return info;
}

}  // namespace daifugo
