#include "Text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>

namespace daifugo::art {

bool Text::Open(const std::string& fontDir) {
  if (TTF_WasInit() == 0 && TTF_Init() != 0) return false;
  files_[0] = fontDir + "/NotoSansCJK-Regular.ttc";
  files_[1] = fontDir + "/NotoSansCJK-Bold.ttc";
  files_[2] = fontDir + "/NotoSerifCJK-Bold.ttc";
  for (const std::string& f : files_) {
    if (!std::filesystem::exists(f)) return false;
  }
  return true;
}

Text::~Text() {
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
}

TTF_Font* Text::Font(Face face, int size) const {
  const auto key = std::make_pair(static_cast<int>(face), size);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  // Face 0 of each collection is the Japanese one.
  TTF_Font* f = TTF_OpenFontIndex(files_[static_cast<int>(face)].c_str(), size, 0);
  fonts_[key] = f;
  return f;
}

Mask Text::Render(std::string_view utf8, Face face, int size, int pad) const {
  const std::string s(utf8);
  SDL_Surface* raw = nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    TTF_Font* font = Font(face, size);
    if (font != nullptr && !s.empty())
      raw = TTF_RenderUTF8_Blended(font, s.c_str(), SDL_Color{255, 255, 255, 255});
  }
  if (raw == nullptr) return Mask(2 * pad + 1, 2 * pad + 1);
  SDL_Surface* surf = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  int x0 = surf->w, y0 = surf->h, x1 = -1, y1 = -1;
  auto alpha = [&](int x, int y) {
    return static_cast<const uint8_t*>(
        surf->pixels)[static_cast<size_t>(y) * surf->pitch + x * 4 + 3];
  };
  for (int y = 0; y < surf->h; ++y) {
    for (int x = 0; x < surf->w; ++x) {
      if (alpha(x, y) == 0) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
  }
  if (x1 < 0) {
    SDL_FreeSurface(surf);
    return Mask(2 * pad + 1, 2 * pad + 1);
  }
  Mask m(x1 - x0 + 1 + 2 * pad, y1 - y0 + 1 + 2 * pad);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) m(x - x0 + pad, y - y0 + pad) = alpha(x, y) / 255.0f;
  }
  SDL_FreeSurface(surf);
  return m;
}

int Text::InkWidth(std::string_view utf8, Face face, int size) const {
  return Render(utf8, face, size, 0).width();
}

void Text::Draw(Image& image, Vec2 centre, std::string_view utf8, const TextStyle& st) const {
  int size = st.size;
  if (st.maxWidth > 0) {
    const int w = InkWidth(utf8, st.face, size);
    if (w > st.maxWidth) size = std::max(6, size * st.maxWidth / w);
  }
  const int pad = st.outline + st.outline2 + st.shadowBlur + 4;
  const Mask fill = Render(utf8, st.face, size, pad);
  const int ox = static_cast<int>(std::lround(centre.x - fill.width() / 2.0));
  const int oy = static_cast<int>(std::lround(centre.y - fill.height() / 2.0));
  const Mask inner = st.outline > 0 ? fill.Dilated(st.outline) : fill;
  const Mask outer = st.outline2 > 0 ? inner.Dilated(st.outline2) : inner;
  if (st.shadowBlur > 0 || st.shadowOffset.x != 0 || st.shadowOffset.y != 0) {
    image.Fill(outer.Blurred(st.shadowBlur), ox + static_cast<int>(st.shadowOffset.x),
               oy + static_cast<int>(st.shadowOffset.y), st.shadowColour);
  }
  if (st.outline2 > 0) image.Fill(outer, ox, oy, st.outline2Colour);
  if (st.outline > 0) image.Fill(inner, ox, oy, st.outlineColour);
  image.Fill(fill, ox, oy, st.fill);
}

}  // namespace daifugo::art
