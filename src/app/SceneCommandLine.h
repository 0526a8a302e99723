// The command-line options that open one registered scene directly, after the least start-up
// it needs:
//   --scene NAME [--mode Zenkoku|Friends|Password|Standalone]
// (--server and --relay are the client's own options; with --server the scene opens after the
// status request, which brings the account and the relay's ticket).
#pragma once

#include <CLI/CLI.hpp>
#include <optional>
#include <string>

namespace daifugo::app {

class SceneCommandLine {
 public:
  SceneCommandLine() = delete;

  static void AddOptions(CLI::App& app);
  // Once the command line is read (serverNamed: --server was given): why the scene options do
  // not fit together, or "".
  static std::string Configure(bool serverNamed);
  // The scene asked for, or none.
  static std::optional<std::string> scene();
  // The first scene of the run: the one asked for, or the status request's before it when a
  // game server was named; none without --scene.
  static std::optional<std::string> firstScene();
  // Why the scene cannot open once the scenes are registered; empty when it can.
  static std::string Check();
};

}  // namespace daifugo::app
