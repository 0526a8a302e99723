// The command-line options that open one registered scene directly, after the least start-up
// it needs:
//   --scene NAME [--mode Zenkoku|Friends|Password|Standalone]
// (--server and --relay are the client's own options; with --server the scene opens after the
// status request, which brings the account and the relay's ticket).
// They are taken out of the argument list before the rest is read.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace daifugo::app {

class SceneCommandLine {
 public:
  SceneCommandLine() = delete;
  static constexpr std::string_view kUsage =
      "  --scene NAME   open that registered scene directly\n"
      "    --mode M       the lobby mode: Zenkoku, Friends, Password or Standalone\n";

  // Takes the scene options out of args; an error sets *error.
  static std::vector<std::string> Configure(std::vector<std::string> args, std::string* error);
  // The scene asked for, or none.
  static std::optional<std::string> scene();
  // The first scene of the run: the one asked for, or the status request's before it when a
  // game server was named; none without --scene.
  static std::optional<std::string> firstScene();
  // Why the scene cannot open once the scenes are registered; empty when it can.
  static std::string Check();
};

}  // namespace daifugo::app
