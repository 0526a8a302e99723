#pragma once
// One headless daifugo process in its own data folder, its output logged there ("out.log"),
// with the lines it writes to its replay file ("replays.txt") readable while it runs. The
// test waits for lines of its log, kills it or waits for its end.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/ChildProcess.h"

namespace e2e {

class AppProcess {
 public:
  AppProcess(const std::filesystem::path& dir, const std::vector<std::string>& args,
             const ChildProcess::Environment& env = {});
  ~AppProcess();
  AppProcess(const AppProcess&) = delete;
  AppProcess& operator=(const AppProcess&) = delete;

  // The exit code, or -1 when the process did not end within the time (it is killed then)
  // or was ended by a signal.
  int Wait(double seconds);
  // Ends the process at once (SIGKILL), as a crash or a power cut would.
  void Kill();
  // Stops the process where it is (SIGSTOP), as a machine that froze: it reads and sends
  // nothing until it is killed.
  void Freeze();
  bool Running();
  // The largest resident set of the process, known once it has ended.
  long peakRssKiB() const { return end_.peakRssKiB; }
  int signal() const { return end_.signal; }

  const std::filesystem::path& dir() const { return dir_; }
  std::filesystem::path replayFile() const { return dir_ / "replays.txt"; }
  // The rounds logged so far, one Base64 line of replay bytes each.
  std::vector<std::string> Replays() const;
  // Waits until the log holds the text; false after the time or once the process has ended
  // without writing it.
  bool WaitFor(const std::string& text, double seconds);
  bool Logged(const std::string& text) const;
  // How many times the log holds the text.
  int Count(const std::string& text) const;
  // The log without the sound library's complaints about the dummy driver.
  std::string Log() const;

 private:
  std::filesystem::path dir_;
  std::unique_ptr<ChildProcess> process_;
  ChildExit end_;
  bool ended_ = false;
};

// The lines of a text file; none when it is missing.
std::vector<std::string> FileLines(const std::filesystem::path& file);

}  // namespace e2e
