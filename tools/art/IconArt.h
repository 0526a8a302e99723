// Player icons the app ships: default, blocked, empty seat and the computer players.
#pragma once

#include "ArtContext.h"
#include "ArtList.h"
#include "Image.h"

namespace daifugo::art {

constexpr int kIconSize = 128;

Image DrawIcon(const ArtContext& ctx, const ArtEntry& icon);

}  // namespace daifugo::art
