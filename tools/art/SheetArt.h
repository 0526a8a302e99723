// Dispatches one sheet-sprite entry of the list to the routine that draws its kind.
#pragma once

#include <optional>
#include <string>

#include "ArtContext.h"
#include "ArtList.h"
#include "Sprite.h"

namespace daifugo::art {

// The sprite of an entry, or nothing with `error` set for an unknown kind or name.
std::optional<Sprite> DrawSheetSprite(const ArtContext& ctx, const ArtEntry& entry,
                                      std::string& error);

}  // namespace daifugo::art
