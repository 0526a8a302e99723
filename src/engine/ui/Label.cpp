/*
 * Draws text from a layout that TextImage caches. The setters just store values; Draw, Layout and
 * the printed sizes go through ProcessText, which lays out again when the text, font or layout
 * input has changed and then resizes the widget if the overflow rule asks for it. Bitmap glyphs
 * are drawn one by one from their atlas, while TrueType text is one prepared image.
 */
#include "engine/ui/Label.h"

#include "engine/ui/UiDrawContext.h"

namespace engine::ui {

void Label::SetText(const std::string& text) {
  text_ = text;
}

TextLayoutInput Label::LayoutInput() const {
  TextLayoutInput in;
  // A size that the text itself decides goes in as 0, so the size ProcessText writes back does not
  // count as a new input.
  in.width = overflow == Overflow::ResizeFreely ? 0 : width_;
  in.height =
      (overflow == Overflow::ResizeFreely || overflow == Overflow::ResizeHeight) ? 0 : height_;
  in.fontSize = fontSize_;
  in.spacingY = spacingY;
  in.overflow = overflow;
  in.align = alignment;
  return in;
}

void Label::ProcessText() {
  if (!image_.Update(text_, LayoutInput(), bitmapFont_, FontLibrary::Shared())) return;
  const auto& l = image_.layout();
  if (overflow == Overflow::ResizeFreely) {
    width_ = l.width;
    height_ = l.height;
  } else if (overflow == Overflow::ResizeHeight) {
    height_ = l.height;
  }
  // The resized box changes the layout input; settle it so the next call is a cache hit.
  image_.Update(text_, LayoutInput(), bitmapFont_, FontLibrary::Shared());
}

int Label::printedWidth() {
  ProcessText();
  return image_.layout().width;
}

int Label::printedHeight() {
  ProcessText();
  return image_.layout().height;
}

void Label::Draw(UiDrawContext& ctx, const Affine2& localToPixels, float alpha) {
  // Must come before the box is read, since it may resize the widget.
  ProcessText();
  const auto& l = image_.layout();
  if (l.width <= 0 || l.height <= 0) return;
  RectF box = localRect();
  // Lines are aligned inside the box width; the block sits at the top, middle or bottom of
  // the box as the pivot does (a top-pivoted message grows downwards).
  float blockW = static_cast<float>(std::max(l.width, l.blockWidth));
  float left = box.x + (overflow == Overflow::ResizeFreely ? (box.w - blockW) / 2 : 0);
  // The middle case, with y up: a box from -50 to 50 and text 40 high give top = 20, so the text
  // spans 20 down to -20.
  float top = box.y + box.h / 2 + l.height / 2.0f;
  float pivotY = PivotOffset(pivot_).y;
  if (pivotY >= 1.0f) top = box.Top();
  if (pivotY <= 0.0f) top = box.y + l.height;
  Color tint = color_;
  tint.a = alpha;
  if (bitmapFont_) {
    const Texture* tex = bitmapFont_->atlas()->texture().get();
    if (!tex) return;
    for (const auto& run : l.runs) {
      // An untagged run takes white and so keeps the label's tint; a tagged colour is multiplied
      // by it.
      Color c = tint * run.color.value_or(Color::White());
      float y = top - static_cast<float>(run.line * l.lineHeight);
      bitmapFont_->ForEachGlyph(run.text, [&](const AtlasSprite& s, int x) {
        // y is the line's top edge, so a glyph's rectangle starts its own height lower.
        RectF dst{left + run.x + x, y - s.rect.h, static_cast<float>(s.rect.w),
                  static_cast<float>(s.rect.h)};
        RectF src{float(s.rect.x), float(s.rect.y), float(s.rect.w), float(s.rect.h)};
        ctx.renderer.DrawQuad(tex, src, localToPixels * SoftwareRenderer::UnitToLocal(dst), c,
                              ctx.clip);
      });
    }
    return;
  }
  const auto& img = image_.image();
  if (!img) return;
  RectF dst{left, top - img->height(), static_cast<float>(img->width()),
            static_cast<float>(img->height())};
  RectF src{0, 0, static_cast<float>(img->width()), static_cast<float>(img->height())};
  ctx.renderer.DrawQuad(img.get(), src, localToPixels * SoftwareRenderer::UnitToLocal(dst), tint,
                        ctx.clip);
}

}  // namespace engine::ui
