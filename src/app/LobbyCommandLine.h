// The command-line options of the lobby and of voice chat:
//   --lobby zenkoku|friends|password|practice   once the title is ready, enter that lobby
//   --voice-source tone[:HZ]   the microphone is a tone, one second on, one second off
//   --voice-record FILE.wav    the heard voices are written as WAV files when a session ends
#pragma once

#include <CLI/CLI.hpp>

namespace daifugo::app {

class LobbyCommandLine {
 public:
  LobbyCommandLine() = delete;

  static void AddOptions(CLI::App& app);
  // With --lobby: the title scene enters the lobby once its buttons work.
  static void Install();
};

}  // namespace daifugo::app
