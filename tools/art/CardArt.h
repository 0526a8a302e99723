// The playing cards: 52 faces, the joker and the back.
#pragma once

#include <optional>
#include <string>

#include "ArtContext.h"
#include "Image.h"

namespace daifugo::art {

constexpr int kCardWidth = 120;
constexpr int kCardHeight = 168;

// A face by card-sprite name: suit letter and two-digit face ("S01" ace of spades, "D13"
// king of diamonds) or "JK"; nothing for any other name.
std::optional<Image> DrawCardFace(const ArtContext& ctx, const std::string& name);
Image DrawCardBack(const ArtContext& ctx);

}  // namespace daifugo::art
