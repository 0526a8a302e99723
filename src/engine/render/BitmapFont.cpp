/*
 * Measures text by its glyph sprites and raises the line height to the tallest sprite.
 */
#include "engine/render/BitmapFont.h"

#include <algorithm>

namespace engine {

BitmapFont::BitmapFont(std::shared_ptr<Atlas> atlas, int spacingX)
    : atlas_(std::move(atlas)), spacingX_(spacingX) {
  if (!atlas_) atlas_ = std::make_shared<Atlas>();
  for (const auto& s : atlas_->sprites()) lineHeight_ = std::max(lineHeight_, s.rect.h);
}

int BitmapFont::Width(std::string_view utf8) const {
  int width = 0, count = 0;
  ForEachGlyph(utf8, [&](const AtlasSprite& s, int) {
    width += s.rect.w;
    ++count;
  });
  // Spacing falls only between glyphs: widths 10, 12 and 8 with spacing 2 give 34.
  return count > 0 ? width + spacingX_ * (count - 1) : 0;
}

}  // namespace engine
