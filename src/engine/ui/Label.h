// A text widget: colour tags and line breaks, alignment, the overflow rule, TrueType (the CJK
// font) or a bitmap digit font, and the size the text takes on screen.
#pragma once

#include <memory>
#include <string>

#include "engine/render/BitmapFont.h"
#include "engine/ui/TextImage.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class Label : public Widget {
 public:
  const std::string& text() const { return text_; }
  void SetText(const std::string& text);

  int fontSize() const { return fontSize_; }
  void SetFontSize(int size) { fontSize_ = size; }
  Overflow overflow = Overflow::Shrink;
  HAlign alignment = HAlign::Center;
  int spacingY = 0;

  const std::shared_ptr<BitmapFont>& bitmapFont() const { return bitmapFont_; }
  void SetBitmapFont(std::shared_ptr<BitmapFont> font) { bitmapFont_ = std::move(font); }

  // The size of the laid-out text in UI units; with a resizing overflow the widget takes it.
  int printedWidth();
  int printedHeight();
  // Lays the text out now (drawing does it too).
  void ProcessText();
  void Layout() override { ProcessText(); }

  void Draw(UiDrawContext& ctx, const Affine2& localToPixels, float alpha) override;

 private:
  TextLayoutInput LayoutInput() const;
  std::string text_;
  int fontSize_ = 24;
  std::shared_ptr<BitmapFont> bitmapFont_;
  TextImage image_;
};

}  // namespace engine::ui
