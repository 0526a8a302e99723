/*
 * Measures and draws UTF-8 text with one SDL_ttf font. Open starts the library if needed and hands
 * the font to the object, which closes it at the end. Drawing takes only the coverage from
 * SDL_ttf's surface, applies the caller's colour and alpha, and blends each pixel into the target
 * with Over. Text that SDL_ttf cannot measure or render counts as width 0 or draws nothing.
 */
#include "engine/render/TrueTypeFont.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

namespace engine {
namespace {

// Straight-alpha "over", for glyphs drawn onto transparent or opaque pixels alike.
std::uint32_t Over(std::uint32_t src, std::uint32_t dst) {
  std::uint32_t sa = src >> 24, da = dst >> 24;
  // These early returns also keep `oa` above zero, so the division in `mix` is defined.
  if (sa == 255 || da == 0) return src;
  // The destination counts only where the source lets it through. White at alpha 128 over opaque
  // black gives fa 0.502, fd 0.498 and oa 1, so each channel becomes 128.
  float fa = sa / 255.0f, fd = da / 255.0f * (1.0f - fa), oa = fa + fd;
  auto mix = [&](int shift) {
    float c = (((src >> shift) & 0xFF) * fa + ((dst >> shift) & 0xFF) * fd) / oa;
    return static_cast<std::uint32_t>(c + 0.5f);
  };
  return (static_cast<std::uint32_t>(oa * 255.0f + 0.5f) << 24) | (mix(16) << 16) | (mix(8) << 8) |
         mix(0);
}

}  // namespace

std::unique_ptr<TrueTypeFont> TrueTypeFont::Open(const std::string& path, int pixelSize) {
  if (pixelSize <= 0) return nullptr;
  if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
  // Index 0 of the Noto CJK collection is its Japanese face.
  TTF_Font* font = TTF_OpenFontIndex(path.c_str(), pixelSize, 0);
  if (!font) return nullptr;
  return std::unique_ptr<TrueTypeFont>(new TrueTypeFont(font, pixelSize));
}

TrueTypeFont::TrueTypeFont(TTF_Font* font, int pixelSize)
    : font_(font), pixelSize_(pixelSize), lineHeight_(std::max(1, TTF_FontLineSkip(font))) {}

TrueTypeFont::~TrueTypeFont() {
  // A font must not be closed after SDL_ttf has shut down, so one that outlives the library is
  // skipped.
  if (font_ && TTF_WasInit()) TTF_CloseFont(font_);
}

int TrueTypeFont::Width(std::string_view utf8) const {
  if (utf8.empty()) return 0;
  // SDL_ttf needs a terminating zero, which a string_view does not promise.
  std::string text(utf8);
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font_, text.c_str(), &w, &h) != 0) return 0;
  return w;
}

void TrueTypeFont::RenderInto(Texture& target, int x, int y, std::string_view utf8,
                              Color color) const {
  if (utf8.empty()) return;
  std::string text(utf8);
  // Rendered in white because only the alpha, the glyph's coverage, is read below.
  SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font_, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!glyphs) return;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(glyphs);
  if (!argb) return;
  SDL_LockSurface(argb);
  const std::uint32_t rgb = color.ToArgb() & 0x00FFFFFF;
  const float alpha = std::clamp(color.a, 0.0f, 1.0f);
  for (int row = 0; row < argb->h; ++row) {
    int ty = y + row;
    // Rows and columns outside the target are skipped, so x and y may be negative or run past the
    // edge.
    if (ty < 0 || ty >= target.height()) continue;
    auto* src = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(argb->pixels) + row * argb->pitch);
    std::uint32_t* dst = target.Row(ty);
    for (int col = 0; col < argb->w; ++col) {
      int tx = x + col;
      if (tx < 0 || tx >= target.width()) continue;
      // Coverage 200 at colour alpha 0.5 gives 100. A result of 0 leaves the pixel as it was.
      std::uint32_t a = static_cast<std::uint32_t>((src[col] >> 24) * alpha + 0.5f);
      if (a == 0) continue;
      dst[tx] = Over((a << 24) | rgb, dst[tx]);
    }
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  // Writing through Row does not change the version, so caches learn of the new pixels only from
  // this call.
  target.Touch();
}

}  // namespace engine
