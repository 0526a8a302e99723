// Label text markup: "[RRGGBB]" starts a colour, "[-]" goes back to the colour before it, and
// "\r\n" (or a lone "\n" or "\r") breaks the line. Anything else in brackets is plain text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Color.h"

namespace engine::ui {

struct TextRun {
  std::string text;
  std::optional<Color> color;  // none: the label's own colour
  bool operator==(const TextRun&) const = default;
};

using TextLine = std::vector<TextRun>;

class ColorTagText {
 public:
  // Splits marked-up text into lines of coloured runs. Empty text gives one empty line; a
  // line break at the very end gives an empty last line.
  static std::vector<TextLine> Parse(std::string_view markup);

  // The visible characters: tags removed, line breaks kept as "\n".
  static std::string StripTags(std::string_view markup);
};

}  // namespace engine::ui
