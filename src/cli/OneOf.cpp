/*
 * Matches a word exactly against the list, and builds the refusal and the help text from that same
 * list.
 */
#include "cli/OneOf.h"

#include <algorithm>

namespace cli {

// The lambda keeps its own copy of the words because it outlives this argument.
OneOf::OneOf(std::vector<std::string> words)
    : CLI::Validator(
          [words](std::string& text) -> std::string {
            if (std::find(words.begin(), words.end(), text) != words.end()) return {};
            return "'" + text + "' is not " + Listed(words);
          },
          Listed(words)) {}

std::string OneOf::Listed(const std::vector<std::string>& words) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) {
    // For a, b, c: ", " before b, " or " before c.
    if (i > 0) text += i + 1 == words.size() ? " or " : ", ";
    text += words[i];
  }
  return text;
}

}  // namespace cli
