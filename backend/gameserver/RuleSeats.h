#pragma once
// The seats of a table under a rule string (Base64 of the versioned rule form), read as far
// as the server needs it: the player number is the second field of every version's form.

#include <optional>
#include <string_view>

namespace daifugo::gameserver {

class RuleSeats {
 public:
  RuleSeats() = delete;
  // 2..5, or nothing for a text that is no rule string.
  static std::optional<int> Read(std::string_view ruleString);
};

}  // namespace daifugo::gameserver
