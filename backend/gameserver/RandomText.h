#pragma once
// Random identifiers from the system's cryptographic generator.

#include <string>
#include <string_view>

namespace daifugo::gameserver {

class RandomText {
 public:
  // `length` characters drawn uniformly from `alphabet`.
  static std::string From(std::string_view alphabet, std::size_t length);
  static std::string Hex(std::size_t bytes);
};

}  // namespace daifugo::gameserver
