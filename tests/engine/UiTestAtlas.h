// A small atlas that tests draw for themselves: card-like faces, a card back, a nine-sliced
// dialog frame, a button and a white square, plus a bitmap digit font.
#pragma once

#include <memory>
#include <string>

#include "engine/render/Atlas.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/SoftwareRenderer.h"

namespace engine::uitest {

// Fills a rectangle whose corners are quarter circles. Pixels outside the curve are left
// untouched, so a second, smaller fill on top of a first one leaves a rim.
inline void FillRounded(Texture& t, RectI r, int radius, std::uint32_t argb) {
  for (int y = r.y; y < r.Bottom(); ++y) {
    for (int x = r.x; x < r.Right(); ++x) {
      // Distance to the nearest corner centre, zero between the corners. With x from 0 to 71 and
      // radius 8, both end columns give 7. The corner pixel has 49 + 49 = 98 > 64 and is skipped,
      // while dx 7 with dy 3 gives 58 and is filled.
      int dx = std::max({r.x + radius - x - 1, x - (r.Right() - radius), 0});
      int dy = std::max({r.y + radius - y - 1, y - (r.Bottom() - radius), 0});
      if (dx * dx + dy * dy <= radius * radius) t.Set(x, y, argb);
    }
  }
}

inline void DrawCard(Texture& t, FontLibrary& fonts, RectI r, const std::string& rank,
                     const std::string& suit, std::uint32_t ink) {
  // The order matters: the light face covers the dark shape except for a 2-pixel rim. Its radius
  // is smaller by the same 2 pixels, so the rim keeps its width around the corners.
  FillRounded(t, r, 8, 0xFF303030);
  FillRounded(t, {r.x + 2, r.y + 2, r.w - 4, r.h - 4}, 6, 0xFFFDFDF8);
  Color inkColor = Color::FromBytes((ink >> 16) & 0xFF, (ink >> 8) & 0xFF, ink & 0xFF);
  // Without a font the card keeps its face and rim but carries no text.
  if (const TrueTypeFont* f = fonts.Get(22)) f->RenderInto(t, r.x + 8, r.y + 4, rank, inkColor);
  if (const TrueTypeFont* f = fonts.Get(40)) {
    int w = f->Width(suit);
    f->RenderInto(t, r.x + (r.w - w) / 2, r.y + r.h / 2 - 28, suit, inkColor);
  }
}

// Packs the sprites into one texture that starts out fully transparent. The cards fill the top
// row, and the frame, button and square start at row 104, below the 100-pixel cards.
inline std::shared_ptr<Atlas> MakeTestAtlas(FontLibrary& fonts) {
  auto atlas = std::make_shared<Atlas>("test_ui");
  auto tex = std::make_shared<Texture>(512, 256, 0);
  struct Face {
    const char* name;
    const char* rank;
    const char* suit;
    std::uint32_t ink;
  };
  const Face faces[] = {{"S01", "A", "♠", 0xFF202020},
                        {"H12", "Q", "♥", 0xFFD02030},
                        {"D13", "K", "♦", 0xFFD02030},
                        {"C03", "3", "♣", 0xFF202020}};
  int x = 0;
  for (const auto& f : faces) {
    RectI r{x, 0, 72, 100};
    DrawCard(*tex, fonts, r, f.rank, f.suit, f.ink);
    atlas->AddSprite({f.name, r, {}});
    // Cards are 72 wide, so a step of 74 leaves 2 clear pixels between neighbours: 0, 74, 148,
    // 222, and the back at 296.
    x += 74;
  }
  RectI back{x, 0, 72, 100};
  FillRounded(*tex, back, 8, 0xFF303030);
  FillRounded(*tex, {back.x + 2, back.y + 2, back.w - 4, back.h - 4}, 6, 0xFF2050A0);
  // Dashes of 3 pixels on and 3 off. Rows are 6 apart, one whole period, so the dashes line up in
  // columns.
  for (int yy = back.y + 8; yy < back.Bottom() - 8; yy += 6)
    for (int xx = back.x + 8; xx < back.Right() - 8; ++xx)
      if (((xx + yy) / 3) % 2 == 0) tex->Set(xx, yy, 0xFF4A78C8);
  atlas->AddSprite({"card_reverse", back, {}});
  // A dialog frame: dark body, gold rim, rounded corners, 12-pixel borders.
  RectI frame{0, 104, 48, 48};
  FillRounded(*tex, frame, 12, 0xFFC8A040);
  FillRounded(*tex, {frame.x + 4, frame.y + 4, frame.w - 8, frame.h - 8}, 9, 0xFF23283C);
  // The 12-pixel borders match the corner radius, so each rounded corner lies whole inside its own
  // slice.
  atlas->AddSprite({"dialog_frame", frame, {12, 12, 12, 12}});
  RectI button{52, 104, 48, 32};
  FillRounded(*tex, button, 10, 0xFF1E7A3A);
  FillRounded(*tex, {button.x + 2, button.y + 2, button.w - 4, button.h - 6}, 8, 0xFF34B05A);
  atlas->AddSprite({"button", button, {12, 12, 12, 12}});
  RectI white{104, 104, 8, 8};
  for (int yy = white.y; yy < white.Bottom(); ++yy)
    for (int xx = white.x; xx < white.Right(); ++xx) tex->Set(xx, yy, 0xFFFFFFFF);
  atlas->AddSprite({"white", white, {}});
  atlas->SetTexture(tex);
  return atlas;
}

// Digits "0".."9" and "+" drawn with the TrueType font into an atlas of their own.
inline std::shared_ptr<Atlas> MakeDigitAtlas(FontLibrary& fonts) {
  auto atlas = std::make_shared<Atlas>("test_digits");
  auto tex = std::make_shared<Texture>(256, 32, 0);
  const TrueTypeFont* f = fonts.Get(26);
  const std::string chars = "0123456789+";
  int x = 0;
  for (char c : chars) {
    std::string s(1, c);
    // With no font each character still gets a blank 14-pixel sprite, so lookups by name work.
    int w = f ? f->Width(s) : 14;
    if (f) f->RenderInto(*tex, x, 0, s, Color::FromBytes(255, 200, 40));
    // The rectangle is at least one pixel wide even if the font reports no width.
    atlas->AddSprite({s, {x, 0, std::max(1, w), 32}, {}});
    x += w + 2;
  }
  atlas->SetTexture(tex);
  return atlas;
}

}  // namespace engine::uitest
