// Which rows each group's detail window holds: per row the option it binds, its kind and the
// row it hangs under (its parent), in the window's order.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "screens/rules/RuleField.h"

namespace daifugo {

struct RuleRowLayout {
  std::string_view paramName;
  RuleField::Kind kind;
  int parent;  // index of the parent row, -1 for a top row
};

class RuleDetailLayout {
 public:
  RuleDetailLayout() = delete;
  // The rows of the group button's window (none for an unknown name or the reset button).
  // withShuffle: the game group's window holds the shuffle row.
  static std::span<const RuleRowLayout> Rows(std::string_view buttonName, bool withShuffle);
  // The values a drop-down row offers: an enumeration's members, an integer's range
  // (the turn time in steps).
  static std::vector<int32_t> Items(std::string_view paramName);
};

}  // namespace daifugo
