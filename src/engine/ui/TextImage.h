// A label's text laid out and, for TrueType text, drawn once into an image that is redrawn
// only when the text or its settings change. Bitmap-font text keeps only the layout; its
// glyphs are drawn straight from the font's atlas.
#pragma once

#include <memory>
#include <string>

#include "engine/render/BitmapFont.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/Texture.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {

class TextImage {
 public:
  // Re-lays and redraws when anything differs from the last call; true when it did.
  bool Update(const std::string& markup, const TextLayoutInput& input,
              const std::shared_ptr<BitmapFont>& bitmapFont, FontLibrary& fonts);

  const TextLayoutResult& layout() const { return layout_; }
  // Null for bitmap-font text and for text with nothing visible.
  const std::shared_ptr<Texture>& image() const { return image_; }

 private:
  void Draw(FontLibrary& fonts);
  std::string markup_;
  TextLayoutInput input_{};
  const BitmapFont* bitmapFont_ = nullptr;
  bool valid_ = false;
  TextLayoutResult layout_;
  std::shared_ptr<Texture> image_;
};

}  // namespace engine::ui
