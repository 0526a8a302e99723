#pragma once
// One daifugo-online-client process: commands go to its standard input, its event lines are
// collected from its standard output. Every wait is bounded.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace daifugo::onlinetest {

// Whole-line patterns: ".*" any text, "[0-9]+" one or more digits, "\\|" a bar, any other
// character itself. (A small matcher: the standard regex warns falsely under the sanitizers.)
inline bool LineMatches(std::string_view pattern, std::string_view text) {
  if (pattern.empty()) return text.empty();
  if (pattern.starts_with(".*")) {
    for (std::size_t skip = 0; skip <= text.size(); ++skip) {
      if (LineMatches(pattern.substr(2), text.substr(skip))) return true;
    }
    return false;
  }
  if (pattern.starts_with("[0-9]+")) {
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    for (std::size_t n = digits; n >= 1; --n) {
      if (LineMatches(pattern.substr(6), text.substr(n))) return true;
    }
    return false;
  }
  const std::size_t width = pattern.starts_with("\\") ? 2 : 1;
  const char expected = pattern[width - 1];
  return !text.empty() && text[0] == expected && LineMatches(pattern.substr(width), text.substr(1));
}

class ClientProcess {
 public:
  ClientProcess(const std::string& dataDir, const std::string& serverBase,
                const std::string& device, std::uint16_t relayPort) {
    int in[2];
    int out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) throw std::runtime_error("pipe failed");
    const std::string binary = std::string(DAIFUGO_BINARY_DIR) + "/tests/daifugo-online-client";
    const std::string port = std::to_string(relayPort);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      ::dup2(in[0], STDIN_FILENO);
      ::dup2(out[1], STDOUT_FILENO);
      ::close(in[1]);
      ::close(out[0]);
      ::execl(binary.c_str(), binary.c_str(), "--data-dir", dataDir.c_str(), serverBase.c_str(),
              device.c_str(), port.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    input_ = in[1];
    output_ = out[0];
  }

  ~ClientProcess() {
    Send("quit");
    ::close(input_);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (::waitpid(pid_, nullptr, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::close(output_);
  }

  void Send(const std::string& command) {
    const std::string line = command + "\n";
    if (::write(input_, line.data(), line.size()) < 0) return;
  }

  // Waits until a line matching the pattern (a regular expression over the whole line) has
  // arrived, at any time so far; returns it, or empty after the timeout.
  std::string Expect(const std::string& pattern, int timeoutMs = 20000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::size_t next = 0;
    for (;;) {
      for (; next < lines.size(); ++next) {
        if (LineMatches(pattern, lines[next])) return lines[next];
      }
      if (std::chrono::steady_clock::now() > deadline) return {};
      Read(50);
    }
  }

  // Reads what arrived within the time.
  void Drain(int ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < deadline) Read(10);
  }

  // The last line that starts with the prefix, or empty.
  std::string Last(const std::string& prefix) const {
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
      if (it->rfind(prefix, 0) == 0) return *it;
    }
    return {};
  }
  bool Saw(const std::string& pattern) const { return IndexOf(pattern) >= 0; }
  // Index of the first line matching the pattern, or -1.
  int IndexOf(const std::string& pattern) const {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (LineMatches(pattern, lines[i])) return static_cast<int>(i);
    }
    return -1;
  }

  std::vector<std::string> lines;

 private:
  void Read(int timeoutMs) {
    pollfd p{output_, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return;
    char chunk[4096];
    const ssize_t n = ::read(output_, chunk, sizeof chunk);
    if (n <= 0) return;
    pending_.append(chunk, static_cast<std::size_t>(n));
    for (auto end = pending_.find('\n'); end != std::string::npos; end = pending_.find('\n')) {
      lines.push_back(pending_.substr(0, end));
      pending_.erase(0, end + 1);
    }
  }

  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  std::string pending_;
};

}  // namespace daifugo::onlinetest
