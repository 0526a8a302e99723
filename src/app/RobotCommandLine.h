// The command-line options of a robot run through whole scenes from the boot:
//   --headless --robot --robot-scenario NAME [--robot-log FILE] [--robot-shots DIR]
//   [--rounds N] [--humans N] [--replays FILE] [--robot-leave round-result|waiting-room]
//   [--robot-role host|guest|friend] [--robot-friend FRIEND_ID]... [--robot-friends N]
//   [--robot-ranking N] [--robot-password WORD]
// NAME is one of first-start, practice, online, friends, password, tutorial, result, ranking,
// history. Without --robot the scenario options are taken out and do nothing; --robot-log FILE
// without any scenario journals a plain headless run (scenes, messages, notices, errors) in the
// same form. They are taken out of the argument list before the rest is read.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/RobotScenario.h"

namespace daifugo::app {

class RobotCommandLine {
 public:
  RobotCommandLine() = delete;
  static constexpr std::string_view kUsage =
      "  --robot --robot-scenario NAME  with --headless: a robot plays from the boot, by taps:\n"
      "                 first-start, practice, online, friends, password, tutorial, result,\n"
      "                 ranking or history (the last three in the scene --scene opens)\n"
      "    --robot-log FILE  append a JSON line for each scene, message, round and error\n"
      "                 (without a scenario: a journal of the headless run)\n"
      "    --robot-shots DIR  save a picture at each of the scenario's named steps\n"
      "    --robot-ranking N  result: follow the nationwide row N's detail to the ranking\n"
      "    --rounds N     rounds the robot plays (practice 3, online 2)\n"
      "    --humans N     online: press ready once the room holds N human players\n"
      "    --robot-leave round-result|waiting-room  after the last round, leave by the round\n"
      "                 result's exit (the default) or by the waiting room's result button\n"
      "    --robot-role ROLE  friends: host, guest or friend of a room met by invitation;\n"
      "                 password: sharer, who shares the word instead of playing\n"
      "    --robot-friend ID  friends: request this friend id (repeatable)\n"
      "    --robot-friends N  friends, host: wait until N friends have accepted\n"
      "    --robot-password WORD  password: the word typed in the password lobby (its room\n"
      "                 is joined when listed, else created); --humans defaults to 2\n";

  static std::vector<std::string> Configure(std::vector<std::string> args, std::string* error);
  // The scenario asked for with --robot, or none.
  static const std::optional<RobotScenario::Options>& scenario();
  // --robot-log without a scenario, or empty.
  static const std::string& journalPath();
};

}  // namespace daifugo::app
