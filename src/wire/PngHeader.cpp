#include "wire/PngHeader.h"

namespace engine::net::wire {
namespace {

std::uint32_t BigEndian32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  }
  return value;
}

}  // namespace

bool PngHeader::ReadSize(std::string_view png, std::uint32_t* width, std::uint32_t* height) {
  static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
  // The signature, then the IHDR chunk: length 13, "IHDR", width, height.
  if (png.size() > kMaxBytes || png.size() < 8 + 8 + 13 || png.substr(0, 8) != kSignature) {
    return false;
  }
  if (BigEndian32(png, 8) != 13 || png.substr(12, 4) != "IHDR") return false;
  *width = BigEndian32(png, 16);
  *height = BigEndian32(png, 20);
  return *width >= 1 && *height >= 1 && *width <= kMaxSide && *height <= kMaxSide;
}

}  // namespace engine::net::wire
