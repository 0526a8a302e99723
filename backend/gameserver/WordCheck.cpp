#include "WordCheck.h"

#include <cctype>

namespace daifugo::gameserver {
namespace {

constexpr std::string_view kBuiltInWords[] = {"fuck", "shit", "死ね", "殺す"};

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace

WordCheck::WordCheck(const std::vector<std::string>& words) {
  if (words.empty()) {
    for (std::string_view word : kBuiltInWords) lowered_.push_back(Lower(word));
    return;
  }
  for (const std::string& word : words) {
    std::string lowered = Lower(Trimmed(word));
    if (!lowered.empty()) lowered_.push_back(std::move(lowered));
  }
}

std::optional<std::string> WordCheck::Accept(std::string_view text) const {
  std::string accepted = Trimmed(text);
  if (accepted.empty()) return std::nullopt;
  const std::string lower = Lower(accepted);
  for (const std::string& word : lowered_)
    if (lower.find(word) != std::string::npos) return std::nullopt;
  return accepted;
}

}  // namespace daifugo::gameserver
