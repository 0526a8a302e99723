#pragma once
// The size of a PNG from its header, for icons that travel between the client and the game
// server: both refuse a picture before decoding or keeping it unless it is a PNG of at most
// kMaxBytes and kMaxSide pixels each way. A picture that is kept (the server's stored icons)
// is decoded whole first: its chunks end with IEND and nothing after, and its pixels decode.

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
  // ReadSize, and the whole file is a PNG: well-formed chunks up to a final IEND with no bytes
  // after it, and image data that decodes to the header's size.
  static bool ReadWhole(std::string_view png, std::uint32_t* width, std::uint32_t* height);

 private:
  static bool ChunksEndAtIend(std::string_view png);
  static bool PixelsDecode(std::string_view png, std::uint32_t width, std::uint32_t height);
};

}  // namespace engine::net::wire
