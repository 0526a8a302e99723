// The dated backward-compatibility switches of the game server, kept where the table and the
// rules forms can read them. The game-server client (ServerSwitch) replaces the map with the
// "backward" block of every answer; each switch holds while its date lies ahead.
#pragma once

#include <chrono>
#include <map>
#include <string>

#include "rules/RuleFormOptions.h"

namespace daifugo {

class BackwardSwitches {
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
