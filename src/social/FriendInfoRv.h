#pragma once
// One person of the friend lists: user id, nickname and public friend id, with the scores of
// the server entry (kept in memory only). Stored with the user id scrambled by KEY.

#include <cstdint>
#include <string>

namespace daifugo {

class BinaryReader;
class BinaryWriter;
class MessagePackData;

struct FriendInfoRv {
  static constexpr std::int32_t KEY = 0x2F6B1D93;

  std::string uniqueId;
  std::string name;
  std::string friendId;
  std::int32_t winCount = 0;
  std::int32_t loseCount = 0;

  void Write(BinaryWriter& writer) const;
  static FriendInfoRv Read(BinaryReader& reader);
};

// The user id of a server entry as the files store it (decimal, fits int32); throws the
// answer's read error otherwise, before anything changes.
std::int32_t ParseStoredUserId(const std::string& text, const char* what);
// A stored user id unscrambled with `key`; a negative id (never one of the server's) is a
// DataError, so that a file that reads also writes back.
std::string ReadStoredUserId(BinaryReader& reader, std::int32_t key);

}  // namespace daifugo
