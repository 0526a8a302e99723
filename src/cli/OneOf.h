// A check for an option's word: one of a fixed list, spelled exactly. A value that is none of
// them is refused with the list.
#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

namespace cli {

class OneOf : public CLI::Validator {
 public:
  explicit OneOf(std::vector<std::string> words);

  // "a, b or c".
  static std::string Listed(const std::vector<std::string>& words);
};

}  // namespace cli
