// The command-line options of a robot run through whole scenes from the boot:
//   --headless --robot --robot-scenario NAME [--robot-log FILE] [--robot-shots DIR]
//   [--rounds N] [--humans N] [--replays FILE] [--robot-leave round-result|waiting-room]
//   [--robot-role host|guest|friend] [--robot-friend FRIEND_ID]... [--robot-friends N]
//   [--robot-ranking N] [--robot-password WORD]
// NAME is one of first-start, practice, online, friends, password, tutorial, result, ranking,
// history. Without --robot the scenario options are checked and do nothing; --robot-log FILE
// without any scenario journals a plain headless run (scenes, messages, notices, errors) in the
// same form.
#pragma once

#include <CLI/CLI.hpp>
#include <optional>
#include <string>

#include "app/RobotScenario.h"

namespace daifugo::app {

class RobotCommandLine {
 public:
  RobotCommandLine() = delete;

  static void AddOptions(CLI::App& app);
  // Once the command line is read: the scenario asked for, with the match options it claims
  // (MatchCommandLine); the reason it cannot run, or "".
  static std::string Configure();
  // The scenario asked for with --robot, or none.
  static const std::optional<RobotScenario::Options>& scenario();
  // --robot-log without a scenario, or empty.
  static const std::string& journalPath();
};

}  // namespace daifugo::app
