// The command-line options that take the client straight to an online table, until the lobby
// screens lead there:
//   --online [--server URL] [--relay HOST:PORT] [--mode Zenkoku|Friends|Password]
//   [--humans N] [--robot-idle-from-round N] [--robot-takeover-after S], with the match
//   options --robot, --rounds N, --replays FILE and --rule R.
// --online, --humans and the robot's online options are taken out of the argument list before
// the rest is read; --mode and --relay are the scene start's (SceneCommandLine).
#pragma once

#include <string>
#include <vector>

namespace daifugo::table {
struct PracticeSettings;
}

namespace daifugo::app {

class OnlineCommandLine {
 public:
  OnlineCommandLine() = delete;
  static constexpr const char* kUsage =
      "  --online       join an online room of the mode at random (after a restart: the room\n"
      "                 of the unfinished game) and play there\n"
      "    --relay H:P    the relay; --mode M the lobby mode (Zenkoku by default)\n"
      "    --humans N     with --robot: press ready once the room holds N human players\n"
      "    with --robot --rounds N the robot plays N rounds, leaves and the app ends\n"
      "    --robot-idle-from-round N  with --robot: from round N on the robot touches nothing,\n"
      "                 so the inactivity watchdog disconnects it (the app ends with 1 on the\n"
      "                 error scene instead of asking for the game back)\n"
      "    --robot-takeover-after S  with --robot: a spectator's robot answers the question\n"
      "                 whether it takes a computer seat after S seconds of game time\n";
  // The first scene of an online start: the status request, the lobby and the join.
  static constexpr const char* kEntryScene = "OnlineEntry";

  // Takes the online options out of args; an error sets *error.
  static std::vector<std::string> Configure(std::vector<std::string> args, std::string* error);
  // --online was given.
  static bool requested();
  // The match options given with --online (robot, rounds, replays, rule) for the table.
  static void TakeMatchOptions();
};

}  // namespace daifugo::app
