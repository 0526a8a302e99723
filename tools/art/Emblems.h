// Shapes shared by several sprites: crowns, ribbons, sparkles, laurel leaves.
#pragma once

#include "Image.h"

namespace daifugo::art {

// A three-pointed crown whose band spans `width` with its base at `base`.
Path CrownPath(Vec2 baseCentre, double width, double height);
// A four-pointed sparkle.
Path SparklePath(Vec2 centre, double radius);
// Gold fill across a shape's vertical extent.
Paint GoldPaint(double top, double bottom);
Paint SilverPaint(double top, double bottom);
// Draws a crown with gems, gold unless `silver`.
void DrawCrown(Image& img, Vec2 baseCentre, double width, double height, bool silver = false);

}  // namespace daifugo::art
