/*
 * Decodes a picture, shrinks it by averaging blocks of pixels if its longer side is over the
 * limit, and encodes the result as PNG. Smaller pictures keep their size but are encoded again
 * too. A failure to decode or encode gives no value.
 */
#include "screens/PickedIcon.h"

#include <algorithm>

#include "engine/render/Texture.h"

namespace daifugo {
namespace {

// The average of the source pixels under one target pixel, channel by channel.
std::uint32_t BoxAverage(const engine::Texture& source, int x0, int y0, int x1, int y1) {
  std::uint64_t sum[4] = {0, 0, 0, 0};
  // The box must hold at least one pixel, or the division below would be by zero; Scaled sees to
  // that with its max calls.
  const std::uint64_t count = static_cast<std::uint64_t>(x1 - x0) * (y1 - y0);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const std::uint32_t p = source.At(x, y);
      for (int c = 0; c < 4; ++c) sum[c] += (p >> (8 * c)) & 0xFF;
    }
  }
  std::uint32_t out = 0;
  for (int c = 0; c < 4; ++c) out |= static_cast<std::uint32_t>(sum[c] / count) << (8 * c);
  return out;
}

engine::Texture Scaled(const engine::Texture& source, int width, int height) {
  engine::Texture out(width, height);
  for (int y = 0; y < height; ++y) {
    // Each box starts where the previous one ended: from 1000 rows to 256, row 0 averages source
    // rows 0 to 2 and row 1 averages rows 3 to 6.
    const int y0 = y * source.height() / height;
    const int y1 = std::max(y0 + 1, (y + 1) * source.height() / height);
    for (int x = 0; x < width; ++x) {
      const int x0 = x * source.width() / width;
      const int x1 = std::max(x0 + 1, (x + 1) * source.width() / width);
      out.Set(x, y, BoxAverage(source, x0, y0, x1, y1));
    }
  }
  return out;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> PickedIcon::Normalize(
    std::span<const std::uint8_t> bytes) {
  const std::shared_ptr<engine::Texture> picture = engine::Texture::FromImageBytes(bytes);
  if (!picture || picture->empty()) return std::nullopt;
  const int side = std::max(picture->width(), picture->height());
  engine::Texture fitted = *picture;
  if (side > kMaxSide) {
    // Both sides shrink by the same ratio, so 1024 x 512 becomes 256 x 128. A 2000 x 3 strip would
    // get height 0, hence the minimum of 1.
    const int width = std::max(1, picture->width() * kMaxSide / side);
    const int height = std::max(1, picture->height() * kMaxSide / side);
    fitted = Scaled(*picture, width, height);
  }
  std::vector<std::uint8_t> png = fitted.EncodePng();
  if (png.empty()) return std::nullopt;
  return png;
}

}  // namespace daifugo
