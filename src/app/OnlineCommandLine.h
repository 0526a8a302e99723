// The command-line options that take the client straight to an online table, until the lobby
// screens lead there:
//   --online [--server URL] [--relay HOST:PORT] [--mode Zenkoku|Friends|Password]
//   [--robot-idle-from-round N] [--robot-takeover-after S], with the match options --robot,
//   --humans N, --rounds N, --replays FILE and --rule R (MatchCommandLine).
// --mode is the scene start's (SceneCommandLine), --server and --relay the client's own.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace daifugo::app {

class OnlineCommandLine {
 public:
  OnlineCommandLine() = delete;
  // The first scene of an online start: the status request, the lobby and the join.
  static constexpr const char* kEntryScene = "OnlineEntry";

  static void AddOptions(CLI::App& app);
  // Once the command line is read: why the online options do not fit together, or "".
  static std::string Configure();
  // --online was given.
  static bool requested();
  // The match options given with --online (robot, rounds, replays, rule) for the table.
  static void TakeMatchOptions();
};

}  // namespace daifugo::app
