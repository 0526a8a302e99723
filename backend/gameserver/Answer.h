#pragma once
// Builds one answer of the game-server protocol. Every scalar is written as text (numbers in
// decimal), as the client reads every value from raw bytes. A block that is the same for many
// answers may be packed once and set as its packed bytes.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "wire/GameServerDate.h"
#include "wire/ProtocolValue.h"

namespace daifugo::gameserver {

using engine::net::wire::ProtocolValue;

class Answer {
 public:
  using Packed = std::shared_ptr<const std::string>;

  static ProtocolValue Text(std::string_view text) { return ProtocolValue::Raw(std::string(text)); }
  static ProtocolValue Number(std::int64_t n) { return ProtocolValue::Raw(std::to_string(n)); }
  static ProtocolValue Flag(bool b) { return ProtocolValue::Raw(b ? "1" : "0"); }
  // The packed bytes of `value`, for SetPacked.
  static Packed Pack(const ProtocolValue& value);

  Answer() { entries_.reserve(kUsualEntries); }

  // The end of every "system" block: the switches and backward blocks (each left out when
  // empty), packed once.
  struct SystemTail {
    std::size_t entries = 0;
    std::string bytes;  // their keys and values
  };
  static SystemTail MakeSystemTail(const ProtocolValue& switches, const ProtocolValue& backward);
  // The "system" block every answer carries.
  void SetSystem(bool versionUp, engine::net::wire::DateTime serverTime, const SystemTail& tail);
  void SetError(int status, std::string_view text);
  void SetResult(int status, std::string_view text);
  // Adds an entry, or replaces the one of that key where it stands.
  void Set(std::string_view key, ProtocolValue value);
  // As Set, with a value packed before (by Pack).
  void SetPacked(std::string_view key, Packed value);

  bool HasError() const;
  std::string Pack() const;

 private:
  // Room for the largest answers (the status answer's two dozen entries) from the start.
  static constexpr std::size_t kUsualEntries = 32;
  struct Entry {
    std::size_t hash;  // of the key: a look-up compares keys only when their hashes match
    std::string key;
    ProtocolValue value;
    Packed packed;  // set: the value's bytes, `value` unused
  };
  static std::size_t HashOf(std::string_view key);
  // Whether a key of this hash may be among the entries: a key never set is mostly told at
  // once, without a look through them.
  bool MayHold(std::size_t hash) const;
  Entry& EntryOf(std::string_view key);

  std::vector<Entry> entries_;
  std::array<std::uint64_t, 4> hashBits_{};  // one bit a key, from its hash
};

}  // namespace daifugo::gameserver
