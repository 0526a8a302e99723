/*
 * Turns PNG bytes into a texture only when the header passes the size check and the decoded
 * picture then confirms it. Decode runs ReadSize first, so refused bytes never reach the texture
 * decoder.
 */
#include "server/IconPicture.h"

#include "wire/PngHeader.h"

namespace daifugo {

bool IconPicture::ReadSize(std::string_view png, std::uint32_t* width, std::uint32_t* height) {
  return engine::net::wire::PngHeader::ReadSize(png, width, height);
}

std::shared_ptr<engine::Texture> IconPicture::Decode(std::string_view png) {
  std::uint32_t width = 0, height = 0;
  if (!ReadSize(png, &width, &height)) return nullptr;
  const auto* data = reinterpret_cast<const std::uint8_t*>(png.data());
  std::shared_ptr<engine::Texture> picture =
      engine::Texture::FromImageBytes(std::span<const std::uint8_t>(data, png.size()));
  // A header announcing 64 by 64 over a picture that decodes to 64 by 32 gives null.
  if (!picture || picture->empty() || picture->width() != static_cast<int>(width) ||
      picture->height() != static_cast<int>(height)) {
    return nullptr;
  }
  return picture;
}

}  // namespace daifugo
