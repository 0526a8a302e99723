/*
 * Turns coloured lines into placed runs by measuring text. Layout chooses the font size and
 * applies the overflow rule, Wrap and WrapLine break lines that are too wide, and Place computes
 * the sizes and each run's position from the lines that result. No state is kept between calls.
 * Wrapping and placing must use the measurer of the same font size, or the breaks and positions
 * would not match.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

namespace engine::ui {
namespace {

// Skips UTF-8 continuation bytes (10xxxxxx), so a three-byte character at 0 gives 3. It advances
// at least one byte even on malformed text, which keeps the caller's loop finite.
std::size_t NextCodePoint(const std::string& s, std::size_t i) {
  ++i;
  while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  return i;
}

// Measures the joined text, not the sum of the runs, so a colour change inside a word cannot alter
// the measured width.
int LineWidth(const TextLine& line, const TextMeasurer& m) {
  std::string all;
  for (const auto& r : line) all += r.text;
  return m.Width(all);
}

// One line split into pieces no wider than maxWidth.
void WrapLine(const TextLine& line, int maxWidth, const TextMeasurer& m,
              std::vector<TextLine>& out) {
  // Flatten to characters with their colours, then cut.
  struct Ch {
    std::string text;
    std::optional<Color> color;
  };
  std::vector<Ch> chars;
  for (const auto& run : line) {
    for (std::size_t i = 0; i < run.text.size();) {
      std::size_t j = NextCodePoint(run.text, i);
      chars.push_back({run.text.substr(i, j - i), run.color});
      i = j;
    }
  }
  auto toLine = [&](std::size_t from, std::size_t to) {
    TextLine l;
    for (std::size_t k = from; k < to; ++k) {
      if (!l.empty() && l.back().color == chars[k].color) {
        l.back().text += chars[k].text;
      } else {
        l.push_back({chars[k].text, chars[k].color});
      }
    }
    return l;
  };
  std::size_t start = 0;
  while (start < chars.size()) {
    std::string acc;
    std::size_t end = start, lastBlank = std::string::npos;
    while (end < chars.size()) {
      std::string next = acc + chars[end].text;
      // The first character is taken even when it alone is wider than maxWidth; otherwise start
      // would never advance.
      if (end > start && m.Width(next) > maxWidth) break;
      if (chars[end].text == " ") lastBlank = end;
      acc = std::move(next);
      ++end;
    }
    std::size_t cut = end;
    bool breaksAtBlank = end < chars.size() && chars[end].text == " ";
    // With one pixel per character and maxWidth 5, "ab cdef" stops before "e", goes back to the
    // blank at 2 and gives "ab" and "cdef". When the overflowing character is itself a blank, the
    // last word fits whole and the cut stays at end.
    if (end < chars.size() && !breaksAtBlank && lastBlank != std::string::npos && lastBlank > start)
      cut = lastBlank;
    out.push_back(toLine(start, cut));
    start = cut;
    while (start < chars.size() && chars[start].text == " ") ++start;  // no blank opens a line
  }
  if (chars.empty()) out.emplace_back();
}

TextLayoutResult Place(const std::vector<TextLine>& lines, const TextLayoutInput& in, int fontSize,
                       const TextMeasurer& m) {
  TextLayoutResult res;
  res.fontSize = fontSize;
  res.lineHeight = m.LineHeight() + in.spacingY;
  std::vector<int> widths;
  for (const auto& line : lines) widths.push_back(LineWidth(line, m));
  res.width = widths.empty() ? 0 : *std::max_element(widths.begin(), widths.end());
  res.lineCount = static_cast<int>(lines.size());
  // Spacing lies only between lines: three lines of 20 with spacing 4 take 3 * 24 - 4 = 68.
  res.height = res.lineCount > 0 ? res.lineCount * res.lineHeight - in.spacingY : 0;
  res.blockWidth = in.overflow == Overflow::ResizeFreely ? res.width : in.width;
  for (std::size_t li = 0; li < lines.size(); ++li) {
    int x = 0;
    if (in.align == HAlign::Center) x = (res.blockWidth - widths[li]) / 2;
    if (in.align == HAlign::Right) x = res.blockWidth - widths[li];
    std::string before;
    for (const auto& run : lines[li]) {
      res.runs.push_back({run.text, run.color, x + m.Width(before), static_cast<int>(li)});
      before += run.text;
    }
  }
  return res;
}

}  // namespace

std::vector<TextLine> TextLayout::Wrap(const std::vector<TextLine>& lines, int maxWidth,
                                       const TextMeasurer& m) {
  if (maxWidth <= 0) return lines;
  std::vector<TextLine> out;
  for (const auto& line : lines) {
    if (LineWidth(line, m) <= maxWidth) {
      out.push_back(line);
    } else {
      WrapLine(line, maxWidth, m, out);
    }
  }
  return out;
}

TextLayoutResult TextLayout::Layout(const std::vector<TextLine>& lines, const TextLayoutInput& in,
                                    const MeasurerForSize& measurerFor) {
  int size = std::max(1, in.fontSize);
  if (in.overflow == Overflow::ResizeFreely) return Place(lines, in, size, measurerFor(size));
  // The upper bound is size, so a minimum above the requested size allows just one pass.
  const int minSize = std::clamp(in.minFontSize, 1, size);
  while (true) {
    const TextMeasurer& m = measurerFor(size);
    // Wraps the original lines again on each pass, since breaks found at a larger size are too
    // early for a smaller one.
    auto wrapped = Wrap(lines, in.width, m);
    if (in.overflow == Overflow::ResizeHeight) return Place(wrapped, in, size, m);
    int lineHeight = m.LineHeight() + in.spacingY;
    int needed = static_cast<int>(wrapped.size()) * lineHeight - in.spacingY;
    if (in.overflow == Overflow::Clamp) {
      if (in.height > 0 && needed > in.height) {
        // Height 50 with lines of 20 and spacing 4 keeps (50 + 4) / 24 = 2 lines; one line stays
        // even in a lower box.
        std::size_t keep = static_cast<std::size_t>(
            std::max(1, (in.height + in.spacingY) / std::max(1, lineHeight)));
        if (wrapped.size() > keep) wrapped.resize(keep);
      }
      return Place(wrapped, in, size, m);
    }
    bool fits = in.height <= 0 || needed <= in.height;
    bool widthFits = true;
    for (const auto& l : wrapped)
      widthFits = widthFits && (in.width <= 0 || LineWidth(l, m) <= in.width);
    if ((fits && widthFits) || size <= minSize) return Place(wrapped, in, size, m);
    --size;
  }
}

}  // namespace engine::ui
