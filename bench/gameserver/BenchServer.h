#pragma once
// The game server the benchmarks drive: daifugo-gameserver started on a free loopback port in
// a fresh folder, with the per-address limits lifted (one address drives every request). The
// binary is found next to this program's build folder, or at $DAIFUGO_GAMESERVER.

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace daifugo::bench {

class BenchServer {
 public:
  // The one server of this program.
  static BenchServer& The();

  bool Start();
  void Stop();

  std::string Url(const std::string& path) const;
  std::string DatabasePath() const { return (folder_ / "game.db").string(); }
  static std::string Binary();

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  std::filesystem::path folder_;
};

}  // namespace daifugo::bench
