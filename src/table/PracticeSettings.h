// How the app starts a practice match: the rule, the number of seats, the seed of the round
// seeds, the number of rounds, whether a robot plays the user's seat, and the file and the
// hook that collect each finished round's replay log.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "rules/DfRule.h"

namespace daifugo::table {

struct PracticeSettings {
  // The table plays offline against computer players; false: the installed online play's room
  // and roster.
  bool practice = true;
  DfRule rule;
  int players = 4;
  uint64_t seed = 1;
  // 0: rounds follow one another until the user leaves.
  int rounds = 0;
  // A robot plays the user's seat through taps on the screen (headless checks).
  bool robot = false;
  // The app ends once the match is over (headless checks).
  bool quitAtEnd = false;
  std::string replaysPath;
  // Sees each finished round's replay bytes (a robot's journal).
  std::function<void(const std::string& replay)> onRoundEnd;
};

}  // namespace daifugo::table
