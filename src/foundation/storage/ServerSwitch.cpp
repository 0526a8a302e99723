/*
 * Holds the latest map in a function-local static that starts empty, so the switch is off until a
 * response arrives. A missing key or a date equal to now also reads as off.
 */
#include "foundation/storage/ServerSwitch.h"

#include <utility>

namespace daifugo {

ServerSwitch::BackwardMap& ServerSwitch::Backward() {
  static BackwardMap backward;
  return backward;
}

void ServerSwitch::SetBackward(BackwardMap backward) {
  Backward() = std::move(backward);
}

bool ServerSwitch::BwChooseShuffle(Clock::time_point now) {
  const auto it = Backward().find("choose_shuffle");
  return it != Backward().end() && it->second > now;
}

RuleFormOptions ServerSwitch::RuleForm(Clock::time_point now) {
  return RuleFormOptions{.bwChooseShuffle = BwChooseShuffle(now)};
}

}  // namespace daifugo
