// A bitmap font: an atlas whose sprites are named by the character they show ("0".."9", "+",
// "p", ...). Drawn at the sprites' own pixel size; a character without a sprite takes no room.
#pragma once

#include <memory>
#include <string_view>

#include "engine/render/Atlas.h"
#include "engine/ui/TextMeasurer.h"

namespace engine {

class BitmapFont : public ui::TextMeasurer {
 public:
  explicit BitmapFont(std::shared_ptr<Atlas> atlas, int spacingX = 0);

  int Width(std::string_view utf8) const override;
  int LineHeight() const override { return lineHeight_; }

  // Calls visit(sprite, x) for every drawable character, x from the text's left in pixels.
  template <typename Visit>
  void ForEachGlyph(std::string_view utf8, Visit&& visit) const {
    int x = 0;
    for (std::size_t i = 0; i < utf8.size();) {
      std::size_t j = i + 1;
      while (j < utf8.size() && (static_cast<unsigned char>(utf8[j]) & 0xC0) == 0x80) ++j;
      if (const AtlasSprite* s = atlas_->Find(utf8.substr(i, j - i))) {
        visit(*s, x);
        x += s->rect.w + spacingX_;
      }
      i = j;
    }
  }

  const std::shared_ptr<Atlas>& atlas() const { return atlas_; }

 private:
  std::shared_ptr<Atlas> atlas_;
  int spacingX_;
  int lineHeight_ = 1;
};

}  // namespace engine
