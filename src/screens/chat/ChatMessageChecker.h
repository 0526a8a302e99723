#pragma once
// Cuts a typed chat text to the width of a balloon: the text is measured in a hidden label in
// the balloon's font, and while it is too wide characters go from its end, as many per step
// as the excess spans at the font's size (at least one).

#include <functional>
#include <string>

#include "engine/Ref.h"

namespace engine::ui {
class Label;
}

namespace daifugo {

class ChatMessageChecker {
 public:
  // The rendered width of a text; the hidden label's when none is given.
  using Measure = std::function<float(const std::string& text)>;

  float maxWidth = 480;
  engine::Ref<engine::ui::Label> testLabelHidden;
  Measure measure;

  std::string CheckMessageLength(const std::string& text) const;

 private:
  float Width(const std::string& text) const;
  int FontSize() const;
};

}  // namespace daifugo
