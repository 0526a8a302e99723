#include "server/IconPicture.h"

namespace daifugo {
namespace {

std::uint32_t BigEndian32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  }
  return value;
}

}  // namespace

bool IconPicture::ReadSize(std::string_view png, std::uint32_t* width, std::uint32_t* height) {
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

std::shared_ptr<engine::Texture> IconPicture::Decode(std::string_view png) {
  std::uint32_t width = 0, height = 0;
  if (!ReadSize(png, &width, &height)) return nullptr;
  const auto* data = reinterpret_cast<const std::uint8_t*>(png.data());
  std::shared_ptr<engine::Texture> picture =
      engine::Texture::FromImageBytes(std::span<const std::uint8_t>(data, png.size()));
  if (!picture || picture->empty() || picture->width() != static_cast<int>(width) ||
      picture->height() != static_cast<int>(height)) {
    return nullptr;
  }
  return picture;
}

}  // namespace daifugo
