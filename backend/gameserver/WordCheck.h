#pragma once
// The word check of texts users write (chat lines, names, invitations): a text holding a
// refused word is refused; else its trimmed form is accepted. Texts and words are compared in
// their folded forms (WordCheckFold), so full-width, half-width, mixed-case, look-alike and
// zero-width-split spellings of a word are found too.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "WordCheckFold.h"

namespace daifugo::gameserver {

class WordCheck {
 public:
  // `words` empty: the built-in list.
  explicit WordCheck(const std::vector<std::string>& words);

  // The accepted (trimmed) form, or nothing for a refused or blank text.
  std::optional<std::string> Accept(std::string_view text) const;

 private:
  WordCheckFold fold_;
  std::vector<std::string> folded_;
};

}  // namespace daifugo::gameserver
