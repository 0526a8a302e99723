// The in-house cross-promotion banners the local ad server hands out: one 640 × 100 picture
// per `promo` line, the promoted app's title on a gradient with a call to action.
#pragma once

#include "ArtContext.h"
#include "ArtList.h"
#include "Image.h"

namespace daifugo::art {

Image DrawPromo(const ArtContext& ctx, const ArtEntry& promo);

}  // namespace daifugo::art
