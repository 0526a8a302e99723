// How wide a piece of text is in a given font: the seam between text layout and the font
// that will draw it (a TrueType font, a bitmap digit font, or a fixed-width test double).
#pragma once

#include <string_view>

namespace engine::ui {

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  virtual int Width(std::string_view utf8) const = 0;
  virtual int LineHeight() const = 0;
};

}  // namespace engine::ui
