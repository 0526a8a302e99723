#pragma once
// MessagePack form of game-server messages. Encoding writes the raw type of the first
// MessagePack revision only (fixraw, raw16, raw32) for text and bytes alike, and integers in
// their shortest form. Decoding is liberal (str and bin are both raw bytes; integers, booleans
// and floats become decimal text, as the game server sends every scalar as text) but bounded:
// a body beyond the limits is an error, never a large allocation.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "wire/ProtocolValue.h"

namespace engine::net::wire {

struct DecodeLimits {
  std::size_t maxBytes = 1024 * 1024;
  std::size_t maxDepth = 16;
  std::size_t maxContainer = 4096;  // entries of one array or map
};

class ProtocolCodec {
 public:
  static std::string Encode(const ProtocolValue& value);
  // Appends the encoded value to `out`; the head of a map of that many entries, whose keys and
  // values follow; raw bytes.
  static void EncodeTo(const ProtocolValue& value, std::string& out);
  static void EncodeMapHead(std::size_t entries, std::string& out);
  static void EncodeRaw(std::string_view bytes, std::string& out);

  // The decoded value, or nothing with *error set to the reason.
  static std::optional<ProtocolValue> Decode(std::span<const std::uint8_t> bytes,
                                             const DecodeLimits& limits, std::string* error);
  static std::optional<ProtocolValue> Decode(std::string_view bytes, const DecodeLimits& limits,
                                             std::string* error);
};

}  // namespace engine::net::wire
