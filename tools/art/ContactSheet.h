// A picture of every sprite of some atlases on a neutral background, to look the art over.
#pragma once

#include <string>
#include <vector>

#include "AtlasPacker.h"

namespace daifugo::art {

// Lays the atlases' distinct sprites out in rows, `width` pixels wide, over a checker
// and a table-green band so both light and dark art show.
Image ContactSheet(const std::vector<const PackedAtlas*>& atlases, int width);

}  // namespace daifugo::art
