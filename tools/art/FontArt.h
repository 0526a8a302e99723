// Bitmap digit fonts: atlases whose sprites are named by the character they show.
#pragma once

#include <vector>

#include "ArtContext.h"
#include "ArtList.h"
#include "Sprite.h"

namespace daifugo::art {

// The characters of the `chars` setting (digits by default) in the font's style.
std::vector<Sprite> DrawDigitFont(const ArtContext& ctx, const ArtEntry& font);

}  // namespace daifugo::art
