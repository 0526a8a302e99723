/*
 * Splits markup into lines of colored runs, and gets plain text from the same parse. Characters
 * gather in a pending string, which is flushed as a run in the color on top of a stack before each
 * tag or line break takes effect. The stack is kept across line breaks, so a color lasts until it
 * is popped.
 */
#include "engine/ui/ColorTagText.h"

namespace engine::ui {
namespace {

// Length of a tag at the start of `s` ("[-]" or "[RRGGBB]"), 0 when there is none.
std::size_t TagLength(std::string_view s, std::optional<Color>& color, bool& pop) {
  pop = false;
  color.reset();
  if (s.size() >= 3 && s.substr(0, 3) == "[-]") {
    pop = true;
    return 3;
  }
  if (s.size() >= 8 && s[0] == '[' && s[7] == ']') {
    // When the six characters give no color, the result is 0 and the bracket stays in the text.
    color = Color::FromHex(s.substr(1, 6));
    if (color) return 8;
  }
  return 0;
}

}  // namespace

std::vector<TextLine> ColorTagText::Parse(std::string_view markup) {
  std::vector<TextLine> lines(1);
  std::vector<Color> stack;
  std::string pending;
  auto current = [&]() -> std::optional<Color> {
    if (stack.empty()) return std::nullopt;
    return stack.back();
  };
  auto flush = [&] {
    if (pending.empty()) return;
    TextLine& line = lines.back();
    // Neighbouring runs of one color are joined: "a[-]b" with an empty stack gives the single run
    // "ab".
    if (!line.empty() && line.back().color == current()) {
      line.back().text += pending;
    } else {
      line.push_back({pending, current()});
    }
    pending.clear();
  };
  std::size_t i = 0;
  while (i < markup.size()) {
    char ch = markup[i];
    if (ch == '\r' || ch == '\n') {
      flush();
      lines.emplace_back();
      // A carriage return with a line feed is one break, not two.
      i += (ch == '\r' && i + 1 < markup.size() && markup[i + 1] == '\n') ? 2 : 1;
      continue;
    }
    if (ch == '[') {
      std::optional<Color> color;
      bool pop = false;
      if (std::size_t n = TagLength(markup.substr(i), color, pop); n > 0) {
        // Flushed before the stack changes, or the text before the tag would take the new color.
        flush();
        if (pop) {
          // A surplus "[-]" is swallowed without effect.
          if (!stack.empty()) stack.pop_back();
        } else {
          stack.push_back(*color);
        }
        i += n;
        continue;
      }
    }
    pending += ch;
    ++i;
  }
  flush();
  return lines;
}

std::string ColorTagText::StripTags(std::string_view markup) {
  std::string out;
  auto lines = Parse(markup);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += '\n';
    for (const auto& run : lines[i]) out += run.text;
  }
  return out;
}

}  // namespace engine::ui
