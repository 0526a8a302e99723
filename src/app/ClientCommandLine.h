// The client's command line, read once by one CLI::App. Each concern adds its own options
// (DeviceCommandLine, MatchCommandLine, PracticeCommandLine, RobotCommandLine,
// OnlineCommandLine, LobbyCommandLine, SceneCommandLine) and, once the whole line is read,
// applies them and says what does not fit together; main adds the run's own (--headless,
// --frames, --server ...).
#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace daifugo::app {

class ClientCommandLine {
 public:
  ClientCommandLine() = delete;

  static void AddOptions(CLI::App& app);
  // Once the command line is read, in the order one concern's options claim another's
  // (serverNamed: --server was given); the first thing that does not fit together, or "".
  static std::string Configure(bool serverNamed);
};

}  // namespace daifugo::app
