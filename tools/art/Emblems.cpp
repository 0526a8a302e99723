/*
 * Builds the crown and sparkle outlines and the metal gradients, and combines them in DrawCrown,
 * which stacks edge, body, band and gems from back to front.
 */
#include "Emblems.h"

#include <algorithm>

namespace daifugo::art {

// The outer points lean out by 8 percent of the half width. DrawCrown repeats the factors 1.08 / 2
// = 0.54 and 0.78 to put its blue gems on them.
Path CrownPath(Vec2 b, double w, double h) {
  const double hw = w / 2;
  Path p;
  p.Polygon({{b.x - hw, b.y},
             {b.x - hw * 1.08, b.y - h * 0.78},
             {b.x - hw * 0.5, b.y - h * 0.42},
             {b.x, b.y - h},
             {b.x + hw * 0.5, b.y - h * 0.42},
             {b.x + hw * 1.08, b.y - h * 0.78},
             {b.x + hw, b.y}});
  return p;
}

Path SparklePath(Vec2 c, double r) {
  Path p;
  // Control points this close to the centre pull the sides inwards, which makes the four points
  // thin.
  const double k = r * 0.22;
  p.MoveTo({c.x, c.y - r})
      .QuadTo({c.x + k, c.y - k}, {c.x + r, c.y})
      .QuadTo({c.x + k, c.y + k}, {c.x, c.y + r})
      .QuadTo({c.x - k, c.y + k}, {c.x - r, c.y})
      .QuadTo({c.x - k, c.y - k}, {c.x, c.y - r})
      .Close();
  return p;
}

Paint GoldPaint(double top, double bottom) {
  // The two middle stops are close together, so the tone changes quickly near half height, like a
  // reflection on metal.
  return Paint::Linear({0, top}, {0, bottom},
                       {{0, Colour::Hex(0xFFF3B0)},
                        {0.45, Colour::Hex(0xF5C53A)},
                        {0.55, Colour::Hex(0xDFA21E)},
                        {1, Colour::Hex(0xB8780F)}});
}

Paint SilverPaint(double top, double bottom) {
  return Paint::Linear({0, top}, {0, bottom},
                       {{0, Colour::Hex(0xFFFFFF)},
                        {0.45, Colour::Hex(0xD9DEE6)},
                        {0.55, Colour::Hex(0xB9C0CC)},
                        {1, Colour::Hex(0x8C95A3)}});
}

void DrawCrown(Image& img, Vec2 b, double w, double h, bool silver) {
  const Path crown = CrownPath(b, w, h);
  const Colour edge = silver ? Colour::Hex(0x5D6470) : Colour::Hex(0x8A5608);
  const double e = std::max(1.0, w * 0.05);
  // The edge is a larger crown set slightly lower, so it shows on all sides. For w 30 and h 20, e
  // is 1.5 and the edge is 33 by 23, lowered by 0.9.
  img.Fill(CrownPath({b.x, b.y + e * 0.6}, w + 2 * e, h + 2 * e), edge);
  img.Fill(crown, silver ? SilverPaint(b.y - h, b.y) : GoldPaint(b.y - h, b.y));
  Path band;
  band.RoundRect(b.x - w / 2 - e * 0.5, b.y - h * 0.2, w + e, h * 0.26, h * 0.06);
  img.Fill(band, edge);
  band = Path().RoundRect(b.x - w / 2, b.y - h * 0.17, w, h * 0.2, h * 0.05);
  img.Fill(band, silver ? SilverPaint(b.y - h * 0.2, b.y) : GoldPaint(b.y - h * 0.2, b.y));
  // The minimum keeps gems visible on small crowns: w 14 would give 0.98 and gets 1.2.
  const double gem = std::max(1.2, w * 0.07);
  img.Fill(Path().Circle({b.x, b.y - h}, gem * 1.1), Colour::Hex(0xE53950));
  img.Fill(Path().Circle({b.x - w * 0.54, b.y - h * 0.78}, gem), Colour::Hex(0x2F7FE0));
  img.Fill(Path().Circle({b.x + w * 0.54, b.y - h * 0.78}, gem), Colour::Hex(0x2F7FE0));
  img.Fill(Path().Circle({b.x, b.y - h * 0.07}, gem * 0.9), Colour::Hex(0xE53950));
}

}  // namespace daifugo::art
