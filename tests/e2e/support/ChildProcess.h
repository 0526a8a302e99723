#pragma once
// A program started by a test or a benchmark, its output sent to a log file. The destructor
// stops it (SIGTERM, then SIGKILL after 5 s) unless it has already been waited for.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

struct ChildExit {
  int exitCode = -1;    // -1 when ended by a signal
  int signal = 0;       // the signal that ended it, else 0
  long peakRssKiB = 0;  // the largest resident set the process reached
};

class ChildProcess {
 public:
  using Environment = std::vector<std::pair<std::string, std::string>>;

  ChildProcess(const std::string& program, const std::vector<std::string>& args,
               const std::filesystem::path& log, const Environment& env = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  bool Running();
  void Signal(int signal);
  // Waits for the end, at most timeoutSeconds; on time-out the process is killed.
  ChildExit Wait(double timeoutSeconds);
  const std::filesystem::path& log() const { return log_; }
  std::string LogText() const;

 private:
  bool Reap(int options);

  pid_t pid_ = -1;
  std::filesystem::path log_;
  bool reaped_ = false;
  ChildExit exit_;
};

// A loopback port nobody listens on right now (TCP and UDP).
int FreeLoopbackPort();
// The first of `count` consecutive such ports, 0 when no run of them was found.
int FreeLoopbackPorts(int count);
// True when something accepts TCP connections on the loopback port.
bool TcpAnswers(int port);

}  // namespace e2e
