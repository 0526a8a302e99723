// Places the coloured runs of a label inside its box: line wrapping, alignment and the
// overflow rule, and the size the text finally takes on screen.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/ColorTagText.h"
#include "engine/ui/TextMeasurer.h"

namespace engine::ui {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

// What a label does when its text does not fit its box.
enum class Overflow {
  Shrink,        // wrap at the width, then lower the font size until the height fits too
  Clamp,         // wrap at the width and drop the lines beyond the height
  ResizeFreely,  // no wrapping; the box takes the text's size
  ResizeHeight,  // wrap at the width; the box takes the text's height
};

struct PlacedRun {
  std::string text;
  std::optional<Color> color;
  int x = 0;  // pixels from the left of the text block
  int line = 0;
};

struct TextLayoutInput {
  int width = 0;  // box size in pixels
  int height = 0;
  int fontSize = 24;
  int minFontSize = 6;
  int spacingY = 0;  // extra pixels between lines
  Overflow overflow = Overflow::Shrink;
  HAlign align = HAlign::Left;
};

struct TextLayoutResult {
  std::vector<PlacedRun> runs;
  int lineCount = 0;
  int lineHeight = 0;  // pixels from one line's top to the next one's
  int width = 0;       // the printed size: widest line
  int height = 0;      // all lines
  int fontSize = 0;    // the size used (Shrink may lower it)
  int blockWidth = 0;  // the box the lines are aligned in
};

class TextLayout {
 public:
  using MeasurerForSize = std::function<const TextMeasurer&(int fontSize)>;

  static TextLayoutResult Layout(const std::vector<TextLine>& lines, const TextLayoutInput& in,
                                 const MeasurerForSize& measurerFor);

  // Breaks the lines at `maxWidth` (0: no limit), at a blank where the line has one, else
  // between characters (Japanese has no blanks).
  static std::vector<TextLine> Wrap(const std::vector<TextLine>& lines, int maxWidth,
                                    const TextMeasurer& m);
};

}  // namespace engine::ui
