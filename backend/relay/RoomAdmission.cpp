/*
 * Answers whether a user may enter a relay room, from the room's join proof, its property table
 * and the users it remembers. Admits needs both the proof check and the allowed-list check to
 * pass. The list goes from Base64 text to bytes to int32 ids, and the joiner's textual id is
 * parsed to the same type for comparison. Remember makes the only change to a room, and what it
 * adds later replaces the proof but not the list check.
 */
#include "RoomAdmission.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace daifugo::relay {
namespace {

using engine::net::wire::PropertyTable;

// Compares without stopping at the first difference, so the time taken tells nothing of it.
bool EqualInConstantTime(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // A differing bit stays set in diff through the later rounds, so diff ends at zero only if all
    // bytes matched.
    diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  }
  return diff == 0;
}

int Base64Digit(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Standard Base64 with or without padding; nothing for any other character.
std::optional<std::vector<std::uint8_t>> DecodeBase64(std::string_view text) {
  while (!text.empty() && text.back() == '=') text.remove_suffix(1);
  std::vector<std::uint8_t> out;
  out.reserve(text.size() * 3 / 4);
  std::uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    const int digit = Base64Digit(c);
    if (digit < 0) return std::nullopt;
    bits = (bits << 6) | static_cast<std::uint32_t>(digit);
    count += 6;
    if (count >= 8) {
      count -= 8;
      // At most 12 bits are pending here, and the cast drops the older ones above the byte. "AQ=="
      // gives digits 0 and 16, so 12 bits: 16 >> 4 yields the byte 1, and the 4 left over are
      // ignored.
      out.push_back(static_cast<std::uint8_t>(bits >> count));
    }
  }
  return out;
}

// Least significant byte first: 01 02 00 00 reads as 513. The caller must make sure that four
// bytes exist from `at`.
std::int32_t ReadInt32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
  return static_cast<std::int32_t>(value);
}

// The allowed user ids; an undecodable list allows nobody but the host.
std::vector<std::int32_t> AllowedIds(const std::string& text) {
  std::vector<std::int32_t> ids;
  const auto bytes = DecodeBase64(text);
  if (!bytes || bytes->size() < 4) return ids;
  const std::int32_t count = ReadInt32(*bytes, 0);
  // The count comes from the client, so it is held against the bytes present before any id is
  // read: 12 bytes allow a count of at most 2.
  if (count < 0 || static_cast<std::size_t>(count) > (bytes->size() - 4) / 4) return ids;
  for (std::int32_t i = 0; i < count; ++i) {
    ids.push_back(ReadInt32(*bytes, 4 + 4 * static_cast<std::size_t>(i)));
  }
  return ids;
}

// A ticket's user id as the room's int32 ids; nothing when it is not one.
std::optional<std::int32_t> UserIdNumber(std::string_view userId) {
  // Eleven characters fit "-2147483648", the longest int32, and keep the sum far inside int64
  // until the range check below.
  if (userId.empty() || userId.size() > 11) return std::nullopt;
  std::int64_t value = 0;
  std::size_t i = 0;
  const bool negative = userId[0] == '-';
  if (negative) ++i;
  if (i == userId.size()) return std::nullopt;
  for (; i < userId.size(); ++i) {
    if (userId[i] < '0' || userId[i] > '9') return std::nullopt;
    value = value * 10 + (userId[i] - '0');
  }
  if (negative) value = -value;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

template <class T>
const T* Find(const PropertyTable& table, const char* key) {
  const auto it = table.find(key);
  return it == table.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

bool RoomAdmission::Admits(const RelayRoom& room, std::string_view userId, std::string_view proof) {
  return HoldsProof(room, userId, proof) && IsAllowedUser(room, userId);
}

bool RoomAdmission::TakesRandomJoiners(const RelayRoom& room) {
  return room.joinProof.empty() && !room.options.properties.contains(kHostKey);
}

void RoomAdmission::Remember(RelayRoom& room, const std::string& userId) {
  // Once the set is full, further users are not added and need the proof again when they return to
  // a room that has one.
  if (room.enteredUsers.size() < kMaxRememberedUsers) room.enteredUsers.insert(userId);
}

bool RoomAdmission::HoldsProof(const RelayRoom& room, std::string_view userId,
                               std::string_view proof) {
  if (room.joinProof.empty()) return true;
  if (room.enteredUsers.contains(userId)) return true;
  return EqualInConstantTime(room.joinProof, proof);
}

bool RoomAdmission::IsAllowedUser(const RelayRoom& room, std::string_view userId) {
  const PropertyTable& properties = room.options.properties;
  if (!properties.contains(kAllowedIdsKey)) return true;  // no list: the relay cannot tell
  const auto id = UserIdNumber(userId);
  if (!id) return false;
  // The host is matched before the list is decoded, so a malformed list cannot shut the host out.
  if (const auto* host = Find<std::int32_t>(properties, kHostKey);
      host != nullptr && *host == *id) {
    return true;
  }
  const auto* allowed = Find<std::string>(properties, kAllowedIdsKey);
  if (allowed == nullptr) return false;
  const std::vector<std::int32_t> ids = AllowedIds(*allowed);
  return std::find(ids.begin(), ids.end(), *id) != ids.end();
}

}  // namespace daifugo::relay
