/*
 * Folds the refused words once when built and then looks for them as plain substrings of each
 * folded text, so a word is also found inside a longer one, while an accepted text keeps its own
 * spelling.
 */
#include "WordCheck.h"

namespace daifugo::gameserver {
namespace {

constexpr std::string_view kBuiltInWords[] = {"fuck", "ファック", "shit", "死ね", "殺す"};

std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace

WordCheck::WordCheck(const std::vector<std::string>& words) {
  if (words.empty()) {
    for (std::string_view word : kBuiltInWords) folded_.push_back(fold_.Fold(word));
    return;
  }
  for (const std::string& word : words) {
    std::string folded = fold_.Fold(Trimmed(word));
    // An empty word would be found at the start of every text and refuse them all. If each listed
    // word drops out here, no word is refused, as the built-in list stands in only for an empty
    // setting.
    if (!folded.empty()) folded_.push_back(std::move(folded));
  }
}

std::optional<std::string> WordCheck::Accept(std::string_view text) const {
  std::string accepted = Trimmed(text);
  if (accepted.empty()) return std::nullopt;
  const std::string folded = fold_.Fold(accepted);
  // A text of nothing but invisible characters is blank too.
  if (folded.find_first_not_of(" \t\r\n") == std::string::npos) return std::nullopt;
  for (const std::string& word : folded_)
    if (folded.find(word) != std::string::npos) return std::nullopt;
  return accepted;
}

}  // namespace daifugo::gameserver
