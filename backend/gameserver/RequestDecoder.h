#pragma once
// Decodes a MessagePack request body straight into its ProtocolValue, with no tree of the
// MessagePack library between: the same value and the same refusals as the wire codec's Decode
// under the same limits (a container nested deeper than maxDepth, more than maxContainer entries,
// a map key that is no scalar, an extension, a truncated body or bytes after the message).

#include <optional>
#include <string_view>

#include "wire/ProtocolCodec.h"
#include "wire/ProtocolValue.h"

namespace daifugo::gameserver {

class RequestDecoder {
 public:
  using ProtocolValue = engine::net::wire::ProtocolValue;
  using DecodeLimits = engine::net::wire::DecodeLimits;

  // The body's value, or nothing when the wire codec would refuse it.
  static std::optional<ProtocolValue> Decode(std::string_view bytes, const DecodeLimits& limits);

 private:
  RequestDecoder(std::string_view bytes, const DecodeLimits& limits)
      : bytes_(bytes), limits_(limits) {}

  // One value whose containers (if it is one) stand at `level`, the outermost at 1.
  bool Value(std::size_t level, ProtocolValue& out);
  bool Map(std::size_t count, std::size_t level, ProtocolValue& out);
  bool Array(std::size_t count, std::size_t level, ProtocolValue& out);
  // A scalar as the text the codec makes of it; false for anything else.
  bool ScalarText(unsigned char tag, std::string& text);
  bool Bytes(std::size_t count, std::string& text);
  template <class Number>
  bool Read(Number& value);

  std::string_view bytes_;
  const DecodeLimits& limits_;
  std::size_t at_ = 0;
};

}  // namespace daifugo::gameserver
