#pragma once
// A picture the user picked as his icon, made fit to keep and send: decoded within the
// engine's image limits, scaled down to fit the icon size and encoded again as PNG, so no
// foreign file's bytes reach the icon cache or the server as they came.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace daifugo {

class PickedIcon {
 public:
  static constexpr int kMaxSide = 256;

  PickedIcon() = delete;
  // The PNG of the picture at most kMaxSide a side; none for bytes that are no picture.
  static std::optional<std::vector<std::uint8_t>> Normalize(std::span<const std::uint8_t> bytes);
};

}  // namespace daifugo
