#pragma once
// Decodes an icon that came from the game server (or the user's picker) with limits: a PNG of
// at most 256 KiB and 512 pixels a side, checked from its header before anything is decoded,
// so a hostile picture cannot make the client decode a huge image.

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "engine/render/Texture.h"
#include "wire/PngHeader.h"

namespace daifugo {

class IconPicture {
 public:
  static constexpr std::size_t kMaxBytes = engine::net::wire::PngHeader::kMaxBytes;
  static constexpr std::uint32_t kMaxSide = engine::net::wire::PngHeader::kMaxSide;

  // The header's width and height when the bytes start like an acceptable PNG.
  static bool ReadSize(std::string_view png, std::uint32_t* width, std::uint32_t* height);
  // The decoded picture, or null for bytes that are not an acceptable PNG.
  static std::shared_ptr<engine::Texture> Decode(std::string_view png);
};

}  // namespace daifugo
