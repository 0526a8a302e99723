// Packs sprites into one atlas picture and writes NAME.png and NAME.atlas, the text
// description with one line "spriteName x y w h [border l t r b]" per sprite in atlas order.
#pragma once

#include <string>
#include <vector>

#include "Sprite.h"

namespace daifugo::art {

struct Placement {
  std::string name;
  PixelRect rect;
  std::optional<Border> border;
};

struct PackedAtlas {
  Image sheet;
  std::vector<Placement> placements;  // in the order the sprites were given
};

// Shelf packing, tallest first, with transparent gutters; sprites with identical pixels
// share one cell (banner holds and still frames cost nothing).
PackedAtlas Pack(const std::vector<Sprite>& sprites);

// The text of NAME.atlas.
std::string AtlasText(const PackedAtlas& atlas);

// Writes `dir`/NAME.png and `dir`/NAME.atlas; false on failure.
bool WriteAtlas(const std::string& dir, const std::string& name, const PackedAtlas& atlas,
                int bits = 8);

}  // namespace daifugo::art
