#pragma once
// Checks an uploaded icon before it is kept: a PNG of sane size and dimensions.

#include <cstddef>
#include <string_view>

namespace daifugo::gameserver {

class IconCheck {
 public:
  static constexpr std::size_t kMaxBytes = 256 * 1024;
  static constexpr unsigned kMaxSide = 512;

  // A PNG signature and an IHDR chunk of 1..kMaxSide pixels each way, within kMaxBytes.
  static bool IsAcceptable(std::string_view png);
};

}  // namespace daifugo::gameserver
