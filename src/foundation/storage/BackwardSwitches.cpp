/*
 * Keeps the switch dates in one function-local static map that each set replaces whole, so a
 * switch absent from the newest map is off.
 */
#include "foundation/storage/BackwardSwitches.h"

#include <utility>

namespace daifugo {

BackwardSwitches::BackwardMap& BackwardSwitches::Backward() {
  static BackwardMap backward;
  return backward;
}

void BackwardSwitches::SetBackward(BackwardMap backward) {
  Backward() = std::move(backward);
}

bool BackwardSwitches::BwChooseShuffle(Clock::time_point now) {
  const auto it = Backward().find("choose_shuffle");
  // Strictly later: a switch dated exactly now is already off.
  return it != Backward().end() && it->second > now;
}

RuleFormOptions BackwardSwitches::RuleForm(Clock::time_point now) {
  return RuleFormOptions{.bwChooseShuffle = BwChooseShuffle(now)};
}

}  // namespace daifugo
