// The command-line options of the lobby and of voice chat:
//   --lobby zenkoku|friends|password|practice   once the title is ready, enter that lobby
//   --voice-source tone[:HZ]   the microphone is a tone, one second on, one second off
//   --voice-record FILE.wav    the heard voices are written as WAV files when a session ends
// They are taken out of the argument list before the rest is read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace daifugo::app {

class LobbyCommandLine {
 public:
  LobbyCommandLine() = delete;
  static constexpr std::string_view kUsage =
      "  --lobby MODE   once the title is ready, enter the lobby: zenkoku, friends, password or\n"
      "                 practice\n"
      "  --voice-source tone[:HZ]  voice chat's microphone is a tone (1 s on, 1 s off)\n"
      "  --voice-record FILE.wav   write what voice chat played (mixed, and FILE.ID.wav per\n"
      "                 speaker) when the session ends\n";

  static std::vector<std::string> Configure(std::vector<std::string> args, std::string* error);
  // With --lobby: the title scene enters the lobby once its buttons work.
  static void Install();
};

}  // namespace daifugo::app
