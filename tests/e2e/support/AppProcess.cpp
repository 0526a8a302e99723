/*
 * Runs daifugo as a child process and answers a test's questions by reading its log file afresh on
 * each call, so a test sees what has been written up to that moment. The exit is collected once:
 * the first Wait stores it and marks the process as ended. After that, Kill and Freeze do nothing,
 * Running is false and the log can still be read.
 */
#include "support/AppProcess.h"

#include <signal.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point After(double seconds) {
  return Clock::now() + std::chrono::milliseconds(static_cast<long>(seconds * 1000));
}

}  // namespace

std::vector<std::string> FileLines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

AppProcess::AppProcess(const std::filesystem::path& dir, const std::vector<std::string>& args,
                       const ChildProcess::Environment& env)
    : dir_(dir) {
  std::filesystem::create_directories(dir);
  std::vector<std::string> all = {"--data-dir", dir.string(), "--headless"};
  all.insert(all.end(), args.begin(), args.end());
  // The dummy drivers go in before the caller's entries, because ChildProcess lets the later value
  // of a repeated name win: a test can still choose another driver.
  ChildProcess::Environment environment = {{"SDL_AUDIODRIVER", "dummy"},
                                           {"SDL_VIDEODRIVER", "dummy"}};
  environment.insert(environment.end(), env.begin(), env.end());
  process_ = std::make_unique<ChildProcess>(std::string(DAIFUGO_BINARY_DIR) + "/src/daifugo", all,
                                            dir / "out.log", environment);
}

AppProcess::~AppProcess() {
  Kill();
}

int AppProcess::Wait(double seconds) {
  // The inner Wait kills the process on time-out, so it is gone after the first call. A later call
  // returns the stored code at once, whatever time it is given.
  if (!ended_) {
    end_ = process_->Wait(seconds);
    ended_ = true;
  }
  return end_.exitCode;
}

void AppProcess::Kill() {
  if (ended_) return;
  process_->Signal(SIGKILL);
  Wait(5);
}

void AppProcess::Freeze() {
  if (!ended_) process_->Signal(SIGSTOP);
}

bool AppProcess::Running() {
  return !ended_ && process_->Running();
}

std::vector<std::string> AppProcess::Replays() const {
  return FileLines(replayFile());
}

bool AppProcess::WaitFor(const std::string& text, double seconds) {
  const Clock::time_point deadline = After(seconds);
  while (Clock::now() < deadline) {
    if (Logged(text)) return true;
    // The process may write the text and end between the two checks, so the log is read once more
    // after the end.
    if (!Running()) return Logged(text);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

bool AppProcess::Logged(const std::string& text) const {
  return Log().find(text) != std::string::npos;
}

int AppProcess::Count(const std::string& text) const {
  const std::string log = Log();
  int n = 0;
  // The search goes on behind the whole match, so overlapping matches are not counted: "aa" is
  // found twice in "aaaa".
  for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size())) {
    ++n;
  }
  return n;
}

std::string AppProcess::Log() const {
  std::string text;
  for (const std::string& line : FileLines(dir_ / "out.log")) {
    if (line.rfind("ALSA", 0) != 0) text += line + "\n";
  }
  return text;
}

}  // namespace e2e
