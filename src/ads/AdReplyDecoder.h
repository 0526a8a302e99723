#pragma once
// Reads an ad-server reply. The ad server sends every scalar as a string, so the decoding is
// strict: nil becomes the text "null", str and bin become text, arrays and string-keyed maps
// keep their order, and any other scalar (integer, float, boolean) or a key that is not a
// string makes the reply unreadable. Bounded like the game server's answers.

#include <stdexcept>
#include <string_view>

#include "wire/ProtocolValue.h"

namespace kestrel::ad {

class AdReplyError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class AdReplyDecoder {
 public:
  static constexpr std::size_t kMaxBytes = 1024 * 1024;
  static constexpr std::size_t kMaxDepth = 16;
  static constexpr std::size_t kMaxContainer = 4096;

  // The reply's top-level map; throws AdReplyError when the body is not one such map.
  static engine::net::wire::ProtocolValue Decode(std::string_view body);
};

}  // namespace kestrel::ad
