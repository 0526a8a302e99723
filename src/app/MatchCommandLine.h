// The options of a match that the practice start, the online start and the robot's scenarios
// share, read once:
//   --robot  --rounds N  --humans N  --replays FILE  --rule R  --players P  --seed S
// The robot's scenario claims --robot, --rounds, --humans and --replays when it runs; the
// practice and online starts take what is left.
#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <optional>
#include <string>

namespace daifugo::app {

class MatchCommandLine {
 public:
  MatchCommandLine() = delete;

  struct Values {
    bool robot = false;
    std::optional<int> rounds;
    std::optional<int> humans;
    std::optional<std::string> replays;
    std::optional<std::string> rule;
    std::optional<int> players;
    std::optional<std::uint64_t> seed;
  };

  static void AddOptions(CLI::App& app);
  // Once the command line is read: which options were given.
  static void Configure();
  // What the command line gave.
  static const Values& values();
  // The robot's scenario takes the robot's options; the others do not see them.
  static Values TakeRobotOptions();
  // An option the table plays by was given (all but --humans, which is the online room's).
  static bool anyTableOptionGiven();
};

}  // namespace daifugo::app
