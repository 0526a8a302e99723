// A mock of the game table (640 x 1136) put together from the built atlases, to judge the
// art's proportions and colours together as a player would see them.
#pragma once

#include <vector>

#include "ArtBuilder.h"

namespace daifugo::art {

Image TablePreview(const ArtContext& ctx, const std::vector<BuiltAtlas>& atlases,
                   const ArtList& list);

}  // namespace daifugo::art
