#pragma once
// Where the game-server client writes its log lines: the engine's log, unless a test
// redirects them.

#include <functional>
#include <string>
#include <string_view>

namespace daifugo {

class ServerLog {
 public:
  using Sink = std::function<void(std::string_view line, bool isError)>;
  static void Write(std::string_view line);
  static void Error(std::string_view line);
  // An empty sink restores the engine's log.
  static void SetSink(Sink sink);
};

}  // namespace daifugo
