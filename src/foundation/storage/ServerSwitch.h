// The game server's backward-compatibility switches. Every server response carries a dated
// "backward" map (key -> until when); the response handler replaces the map here, and the
// switches read it against the current time.
#pragma once

#include <chrono>
#include <map>
#include <string>

#include "rules/RuleFormOptions.h"

namespace daifugo {

class ServerSwitch {
 public:
  using Clock = std::chrono::system_clock;
  using BackwardMap = std::map<std::string, Clock::time_point>;

  // Replaces the map with the one of the latest response.
  static void SetBackward(BackwardMap backward);
  // True while "choose_shuffle" is dated later than now: the realistic shuffle is forced and
  // rule forms are written as version "5".
  static bool BwChooseShuffle(Clock::time_point now = Clock::now());
  // The rule form options that follow from the switches now.
  static RuleFormOptions RuleForm(Clock::time_point now = Clock::now());

 private:
  static BackwardMap& Backward();
};

}  // namespace daifugo
