/*
 * Caches a laid-out text and, for TrueType, its rendered image. Update compares text, layout input
 * and bitmap font with those of the last layout; on a difference it parses the markup, lays out
 * the runs and either drops the image, as the label draws bitmap glyphs itself, or renders a new
 * one. Its result says whether the layout was redone.
 */
#include "engine/ui/TextImage.h"

#include <algorithm>

namespace engine::ui {
namespace {

// Stands in when the font file is missing: text measures as empty.
class NoFont : public TextMeasurer {
 public:
  int Width(std::string_view) const override { return 0; }
  int LineHeight() const override { return 1; }
};

bool SameInput(const TextLayoutInput& a, const TextLayoutInput& b) {
  return a.width == b.width && a.height == b.height && a.fontSize == b.fontSize &&
         a.minFontSize == b.minFontSize && a.spacingY == b.spacingY && a.overflow == b.overflow &&
         a.align == b.align;
}

}  // namespace

bool TextImage::Update(const std::string& markup, const TextLayoutInput& input,
                       const std::shared_ptr<BitmapFont>& bitmapFont, FontLibrary& fonts) {
  if (valid_ && markup == markup_ && SameInput(input, input_) && bitmapFont.get() == bitmapFont_)
    return false;
  markup_ = markup;
  input_ = input;
  bitmapFont_ = bitmapFont.get();
  valid_ = true;
  auto lines = ColorTagText::Parse(markup_);
  // Static, because the measuring callback returns a reference to it.
  static const NoFont kNoFont;
  if (bitmapFont_) {
    // The callback gives the same bitmap font whatever size the layout asks for.
    layout_ = TextLayout::Layout(lines, input_,
                                 [this](int) -> const TextMeasurer& { return *bitmapFont_; });
    image_.reset();
    return true;
  }
  layout_ = TextLayout::Layout(lines, input_, [&fonts](int size) -> const TextMeasurer& {
    const TrueTypeFont* f = fonts.Get(size);
    return f ? static_cast<const TextMeasurer&>(*f) : kNoFont;
  });
  Draw(fonts);
  return true;
}

void TextImage::Draw(FontLibrary& fonts) {
  // Dropped first, so the early return below leaves no picture of the old text.
  image_.reset();
  const TrueTypeFont* font = fonts.Get(layout_.fontSize);
  if (!font || layout_.width <= 0 || layout_.height <= 0) return;  // empty or only line breaks
  // Label::Draw takes the same maximum as its block width to place the image; the two must stay
  // alike.
  int w = std::max(layout_.width, layout_.blockWidth);
  auto image = std::make_shared<Texture>(w, layout_.height);
  for (const auto& run : layout_.runs) {
    // White lets the label's own colour come in as a tint at draw time, so changing it needs no
    // new image.
    font->RenderInto(*image, run.x, run.line * layout_.lineHeight, run.text,
                     run.color.value_or(Color::White()));
  }
  image_ = std::move(image);
}

}  // namespace engine::ui
