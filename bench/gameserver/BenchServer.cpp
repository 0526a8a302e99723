/*
 * Runs the game server as a child process for the benchmarks. Start makes a temporary folder,
 * writes the config, forks the server and reads its output through a pipe until it names its port.
 * Url and DatabasePath are meaningful only after that. No destructor ends the child, so the
 * program must call Stop, which also cleans up after a failed Start.
 */
#include "BenchServer.h"

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace daifugo::bench {

BenchServer& BenchServer::The() {
  static BenchServer server;
  return server;
}

std::string BenchServer::Binary() {
  if (const char* path = std::getenv("DAIFUGO_GAMESERVER")) return path;
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "backend" /
          "daifugo-gameserver")
      .string();
}

bool BenchServer::Start() {
  char pattern[] = "/tmp/gameserver-bench-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) return false;
  folder_ = pattern;
  const std::string config = (folder_ / "bench.conf").string();
  if (FILE* f = std::fopen(config.c_str(), "w")) {
    std::fputs(
        "requests_per_second = 1000000\nrequest_burst = 1000000\n"
        "accounts_per_minute = 1000000\nmax_connections_per_address = 1024\n",
        f);
    std::fclose(f);
  }
  // These strings are built before the fork, so the child has nothing to allocate before execl.
  const std::string binary = Binary();
  const std::string db = DatabasePath();
  const std::string secret = (folder_ / "secret").string();
  int out[2];
  if (::pipe(out) != 0) return false;
  pid_ = ::fork();
  if (pid_ == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    ::dup2(out[1], STDOUT_FILENO);
    ::close(out[0]);
    ::close(out[1]);
    ::execl(binary.c_str(), binary.c_str(), "--port", "0", "--db", db.c_str(), "--secret-file",
            secret.c_str(), "--config", config.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  std::string line;
  // Only polls without data count, so the server may be silent for about 10 s in total (200 times
  // 50 ms).
  for (int i = 0; i < 200 && port_ == 0;) {
    pollfd p{out[0], POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) {
      ++i;
      continue;
    }
    char c = 0;
    // End of file means the child has gone, for instance because execl failed, so waiting longer
    // is pointless.
    if (::read(out[0], &c, 1) != 1) break;
    if (c != '\n') {
      line += c;
    } else if (line.find("listening on") != std::string::npos) {
      port_ = std::stoi(line.substr(line.rfind(':') + 1));
    }
  }
  ::close(out[0]);
  return port_ != 0;
}

void BenchServer::Stop() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    // A second Stop then signals nothing, as the old pid may by now belong to another process.
    pid_ = -1;
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

std::string BenchServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

}  // namespace daifugo::bench
