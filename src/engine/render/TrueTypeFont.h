// One TrueType face at one pixel size (SDL_ttf). Measures text for layout and renders runs
// of it into textures; empty text measures 0 and renders nothing (SDL_ttf gives no surface).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Color.h"
#include "engine/render/Texture.h"
#include "engine/ui/TextMeasurer.h"

struct _TTF_Font;

namespace engine {

class TrueTypeFont : public ui::TextMeasurer {
 public:
  // Null when the file cannot be opened at that size.
  static std::unique_ptr<TrueTypeFont> Open(const std::string& path, int pixelSize);
  ~TrueTypeFont() override;
  TrueTypeFont(const TrueTypeFont&) = delete;
  TrueTypeFont& operator=(const TrueTypeFont&) = delete;

  int Width(std::string_view utf8) const override;
  int LineHeight() const override { return lineHeight_; }
  int pixelSize() const { return pixelSize_; }

  // Draws `utf8` in `color` into `target` with its top-left at (x, y), blending the glyphs'
  // coverage over what the target holds.
  void RenderInto(Texture& target, int x, int y, std::string_view utf8, Color color) const;

 private:
  TrueTypeFont(_TTF_Font* font, int pixelSize);
  _TTF_Font* font_;
  int pixelSize_;
  int lineHeight_;
};

}  // namespace engine
