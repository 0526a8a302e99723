/*
 * Draws the square player icons. DrawIcon picks a design from the entry's style setting and paints
 * it from back to front: a background that covers the whole square, then a figure, then any sign
 * on top. Sizes are mostly fractions of the icon's side, but outlines and facial details are in
 * pixels and would not follow a change of kIconSize.
 */
#include "IconArt.h"

#include <cmath>

#include "Emblems.h"

namespace daifugo::art {
namespace {

constexpr double kS = kIconSize;

void Background(Image& img, Colour top, Colour bottom) {
  img.Fill(Path().Rect(0, 0, kS, kS), Paint::Vertical(0, kS, top, bottom));
  // A faint white disc towards the upper left lightens the gradient.
  img.Fill(Path().Circle({kS * 0.3, kS * 0.25}, kS * 0.5), Colour{1, 1, 1, 0.08f});
}

void Silhouette(Image& img, Colour c) {
  img.Fill(Path().Circle({kS / 2, kS * 0.4}, kS * 0.19), c);
  Path body;
  // The shoulders end on the bottom edge of the icon, so the body looks cut off by it.
  body.MoveTo({kS * 0.16, kS})
      .CubicTo({kS * 0.16, kS * 0.7}, {kS * 0.3, kS * 0.62}, {kS / 2, kS * 0.62})
      .CubicTo({kS * 0.7, kS * 0.62}, {kS * 0.84, kS * 0.7}, {kS * 0.84, kS})
      .Close();
  img.Fill(body, c);
}

// A friendly robot; the index varies its eyes and antenna so the four players differ.
void Robot(Image& img, Colour c, int index) {
  // Indexes 0 to 3 give four different robots: 0 has a ball antenna and large eyes, 1 a star and
  // large eyes, 2 a ball and arched eyes, 3 a star and small eyes. Index 4 would look like 0
  // again.
  Background(img, c.Shade(0.35f), c.Shade(-0.15f));
  const Colour metal = Colour::Hex(0xF4F6F9), edge = Colour::Hex(0x3B4350);
  img.Fill(Path().Stroke({{kS / 2, kS * 0.28}, {kS / 2, kS * 0.14}}, 4), edge);
  if (index % 2 == 0) {
    img.Fill(Path().Circle({kS / 2, kS * 0.13}, 7), edge);
    img.Fill(Path().Circle({kS / 2, kS * 0.13}, 5), Colour::Hex(0xFFD54F));
  } else {
    img.Fill(Path().Star({kS / 2, kS * 0.13}, 5, 9, 4), Colour::Hex(0xFFD54F));
  }
  Path head = Path().RoundRect(kS * 0.2, kS * 0.27, kS * 0.6, kS * 0.5, 18);
  // The shadow has to go under the head, so it comes before the fills.
  img.Shadow(head, 0, 3, 4, Colour{0, 0, 0, 0.3f});
  img.Fill(head, edge);
  // Inset by 3 pixels, with the radius cut from 18 to 15 to match, so the dark head remains as an
  // even outline.
  img.Fill(Path().RoundRect(kS * 0.2 + 3, kS * 0.27 + 3, kS * 0.6 - 6, kS * 0.5 - 6, 15),
           Paint::Vertical(kS * 0.27, kS * 0.77, metal, Colour::Hex(0xC9D0DA)));
  img.Fill(Path().RoundRect(kS * 0.27, kS * 0.36, kS * 0.46, kS * 0.22, 10), Colour::Hex(0x263041));
  for (int side : {-1, 1}) {
    const Vec2 eye{kS / 2 + side * kS * 0.11, kS * 0.47};
    if (index == 2) {
      img.Fill(
          Path().Stroke({{eye.x - 6, eye.y + 2}, {eye.x, eye.y - 4}, {eye.x + 6, eye.y + 2}}, 4),
          Colour::Hex(0x7CF3FF));
    } else {
      img.Fill(Path().Circle(eye, index == 3 ? 6 : 8), Colour::Hex(0x7CF3FF));
      img.Fill(Path().Circle({eye.x + 2, eye.y - 2}, 2.5), Colour::Hex(0xFFFFFF));
    }
  }
  Path mouth;
  mouth.MoveTo({kS * 0.4, kS * 0.65}).QuadTo({kS / 2, kS * 0.72}, {kS * 0.6, kS * 0.65});
  // The mouth is an open curve, so its points are stroked as a line and the path itself is not
  // filled.
  img.Fill(Path().Stroke(mouth.contours().front(), 3.5), edge);
  img.Fill(Path().Circle({kS * 0.25, kS * 0.64}, 5), Colour::Hex(0xFF8A80, 0.6f));
  img.Fill(Path().Circle({kS * 0.75, kS * 0.64}, 5), Colour::Hex(0xFF8A80, 0.6f));
  // The body starts at y 102.4 and is 38.4 high, so it passes the bottom edge at 128 and its lower
  // round corners stay out of sight.
  img.Fill(Path().RoundRect(kS * 0.3, kS * 0.8, kS * 0.4, kS * 0.3, 10), edge);
  img.Fill(Path().RoundRect(kS * 0.3 + 3, kS * 0.8 + 3, kS * 0.4 - 6, kS * 0.3, 8), c.Shade(0.1f));
}

}  // namespace

Image DrawIcon(const ArtContext& ctx, const ArtEntry& icon) {
  Image img(kIconSize, kIconSize);
  const std::string style = icon.Get("style", "default");
  if (style == "npc") {
    const std::string& n = icon.name;
    // The index is the last character of the name minus '0', so a name ending in "2" gives 2. An
    // empty name gives 0.
    Robot(img, icon.GetColour("colour", Colour::Hex(0x64B5F6)), n.empty() ? 0 : n.back() - '0');
  } else if (style == "block") {
    Background(img, Colour::Hex(0x59616C), Colour::Hex(0x2E333A));
    Silhouette(img, Colour::Hex(0x8A929D));
    // The ring is 0.36 - 0.29 = 0.07 of the side wide, about 9 pixels, the same as the slash
    // below.
    img.Fill(Path().Circle({kS / 2, kS / 2}, kS * 0.36).Circle({kS / 2, kS / 2}, kS * 0.29, true),
             Colour::Hex(0xE53935));
    img.Fill(Path().Stroke({{kS * 0.3, kS * 0.3}, {kS * 0.7, kS * 0.7}}, kS * 0.07),
             Colour::Hex(0xE53935));
  } else if (style == "empty") {
    Background(img, Colour::Hex(0xE7EAEE), Colour::Hex(0xC5CBD3));
    for (int i = 0; i < 16; ++i) {
      // Dashes start every 22.5 degrees and span 11.25, so gaps and dashes are equally long.
      const double a0 = 2 * kPi * i / 16, a1 = a0 + kPi / 16;
      img.Fill(Path().Stroke({{kS / 2 + kS * 0.3 * std::cos(a0), kS / 2 + kS * 0.3 * std::sin(a0)},
                              {kS / 2 + kS * 0.3 * std::cos(a1), kS / 2 + kS * 0.3 * std::sin(a1)}},
                             4),
               Colour::Hex(0x9AA2AD));
    }
    TextStyle st;
    st.face = Face::kSansBold;
    st.size = 30;
    st.fill = Colour::Hex(0x7A8594);
    ctx.text.Draw(img, {kS / 2, kS / 2}, "空席", st);
  } else {
    // A missing or unknown style ends here, with the plain figure.
    Background(img, Colour::Hex(0x9FC3E8), Colour::Hex(0x5E8BC0));
    Silhouette(img, Colour::Hex(0xF1F5FA));
  }
  return img;
}

}  // namespace daifugo::art
