/*
 * Shortens a text by repeated measuring and cutting until it fits maxWidth or nothing is left.
 */
#include "screens/chat/ChatMessageChecker.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Label.h"

namespace daifugo {
namespace {

// The text without its last `count` code points.
std::string DropLast(const std::string& text, int count) {
  std::size_t end = text.size();
  for (int i = 0; i < count && end > 0; ++i) {
    // Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte, so no character is
    // split.
    do {
      --end;
    } while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80);
  }
  return text.substr(0, end);
}

}  // namespace

std::string ChatMessageChecker::CheckMessageLength(const std::string& text) const {
  if (text.empty()) return text;
  std::string cut = text;
  float width = Width(cut);
  const float fontSize = static_cast<float>(std::max(1, FontSize()));
  while (width > maxWidth && !cut.empty()) {
    // With width 545, limit 480 and font size 20 the excess of 65 removes three characters; then
    // the rest is measured again.
    const int count = std::max(1, static_cast<int>(std::floor((width - maxWidth) / fontSize)));
    cut = DropLast(cut, count);
    width = Width(cut);
  }
  return cut;
}

float ChatMessageChecker::Width(const std::string& text) const {
  if (measure) return measure(text);
  engine::ui::Label* label = testLabelHidden.get();
  // Without a label or a measure function the width counts as 0, so the text stays uncut.
  if (label == nullptr) return 0;
  label->SetText(text);
  return static_cast<float>(label->printedWidth());
}

int ChatMessageChecker::FontSize() const {
  const engine::ui::Label* label = testLabelHidden.get();
  return label != nullptr ? label->fontSize() : 20;
}

}  // namespace daifugo
