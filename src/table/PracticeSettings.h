// What the next table does beyond its room: the seed of an offline match's round seeds, the
// number of rounds, whether a robot plays the user's seat, and the file and the hook that
// collect each finished round's replay log. The rule and the seats are the room's; only a
// table entered with no room at all (a table of its own, in checks) plays `rule` with
// `players` seats against computer players.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "rules/DfRule.h"

namespace daifugo::table {

struct PracticeSettings {
  DfRule rule;
  int players = 4;
  // Offline round seeds follow from it; none: each round's seed comes from the clock.
  std::optional<uint64_t> seed;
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
