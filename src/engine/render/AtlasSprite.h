// One sprite of an atlas: its pixel rectangle in the atlas texture and, for nine-slicing,
// the widths of the fixed borders.
#pragma once

#include <string>

#include "engine/render/Rect.h"

namespace engine {

struct SpriteBorder {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Any() const { return left > 0 || top > 0 || right > 0 || bottom > 0; }
  bool operator==(const SpriteBorder&) const = default;
};

struct AtlasSprite {
  std::string name;
  RectI rect;  // pixels, origin top-left of the atlas texture
  SpriteBorder border;
};

}  // namespace engine
