#pragma once
// The word check of texts users write (chat lines, names, invitations): a text holding a
// refused word, matched ASCII case-blind, is refused; else its trimmed form is accepted.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace daifugo::gameserver {

class WordCheck {
 public:
  // `words` empty: the built-in list.
  explicit WordCheck(const std::vector<std::string>& words);

  // The accepted (trimmed) form, or nothing for a refused or blank text.
  std::optional<std::string> Accept(std::string_view text) const;

 private:
  std::vector<std::string> lowered_;
};

}  // namespace daifugo::gameserver
