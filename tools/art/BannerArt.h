// The event banners: each one atlas of numbered animation frames (prefix + three digits).
#pragma once

#include <vector>

#include "ArtContext.h"
#include "ArtList.h"
#include "Sprite.h"

namespace daifugo::art {

// Every frame (and extra sprite) of the banner atlas described by a `banner` line.
std::vector<Sprite> DrawBanner(const ArtContext& ctx, const ArtEntry& banner);

}  // namespace daifugo::art
