#pragma once
// The size of a PNG from its header, for icons that travel between the client and the game
// server: both refuse a picture before decoding or keeping it unless it is a PNG of at most
// kMaxBytes and kMaxSide pixels each way.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine::net::wire {

class PngHeader {
 public:
  static constexpr std::size_t kMaxBytes = 256 * 1024;
  static constexpr std::uint32_t kMaxSide = 512;

  // The signature and an IHDR chunk of 1..kMaxSide pixels each way, within kMaxBytes; the
  // header's size in *width and *height.
  static bool ReadSize(std::string_view png, std::uint32_t* width, std::uint32_t* height);
};

}  // namespace engine::net::wire
