// Standard Base64 (RFC 4648 alphabet with "+" and "/", "=" padding, no line breaks).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace daifugo {

class Base64 {
 public:
  static std::string Encode(std::span<const uint8_t> bytes);
  // Strict: the length must be a multiple of four, padding only at the end, no other
  // characters. Anything else is a DataError::Format.
  static std::vector<uint8_t> Decode(std::string_view text);
};

}  // namespace daifugo
