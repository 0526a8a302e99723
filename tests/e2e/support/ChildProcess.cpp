/*
 * Starts a program with fork and execve, its output going to a log file, and collects its end
 * exactly once. Running, Signal and Wait all pass through Reap, which stores the exit status and
 * peak memory when the child is collected and then answers from its flag. The port helpers ask the
 * kernel by binding or connecting a short-lived socket, so their answer holds only for the moment
 * of the call.
 */
#include "support/ChildProcess.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string_view>
#include <thread>

namespace e2e {

namespace {

sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  return address;
}

// Binding fails when another socket holds the port for this protocol. TCP and UDP ports are
// separate, so a caller that needs both asks twice.
bool PortFree(int type, int port) {
  const int fd = ::socket(AF_INET, type, 0);
  if (fd < 0) return false;
  sockaddr_in address = Loopback(port);
  const bool free = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return free;
}

// The environment of this process with `env`'s names set to their values, as "NAME=VALUE"; of
// a name set twice the later value counts.
std::vector<std::string> EnvironmentWith(const ChildProcess::Environment& env) {
  std::vector<std::string> all;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    // An entry without '=' counts as a name as a whole, since find then returns npos.
    const std::string_view name = text.substr(0, text.find('='));
    const bool replaced =
        std::any_of(env.begin(), env.end(), [name](const auto& set) { return set.first == name; });
    if (!replaced) all.emplace_back(text);
  }
  for (auto set = env.begin(); set != env.end(); ++set) {
    // With A=1 followed by A=2, the first is skipped because a later A exists, and only A=2 is
    // passed on.
    const bool setLater = std::any_of(
        std::next(set), env.end(), [set](const auto& later) { return later.first == set->first; });
    if (!setLater) all.push_back(set->first + "=" + set->second);
  }
  return all;
}

// The pointers lead into the strings themselves, so the texts must stay alive and unchanged until
// execve has read them. The closing nullptr marks the end of the list for execve.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const std::filesystem::path& log, const Environment& env)
    : log_(log) {
  // Everything the child needs is made here: between fork and exec a child of a process with
  // threads may only make async-signal-safe calls. The log is emptied before the fork too, so
  // that nothing read from it after this constructor is an earlier run's.
  std::vector<std::string> argTexts = {program};
  argTexts.insert(argTexts.end(), args.begin(), args.end());
  std::vector<std::string> envTexts = EnvironmentWith(env);
  std::vector<char*> argv = Pointers(argTexts);
  std::vector<char*> envp = Pointers(envTexts);
  // O_CLOEXEC closes this descriptor at the exec, while the copies dup2 makes on stdout and stderr
  // stay open. If the log cannot be opened, the child keeps the output of this process.
  const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  pid_ = ::fork();
  if (pid_ == 0) {
    if (fd >= 0) {
      ::dup2(fd, STDOUT_FILENO);
      ::dup2(fd, STDERR_FILENO);
    }
    ::execve(program.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  if (fd >= 0) ::close(fd);
}

ChildProcess::~ChildProcess() {
  // After a failed fork pid_ is -1 and there is no child to stop.
  if (pid_ <= 0 || reaped_) return;
  Signal(SIGTERM);
  Wait(5.0);
}

// With WNOHANG, wait4 returns 0 while the child still runs, so this gives false at once; with 0 it
// blocks until the child ends.
bool ChildProcess::Reap(int options) {
  if (reaped_) return true;
  int status = 0;
  rusage usage{};
  if (::wait4(pid_, &status, options, &usage) != pid_) return false;
  reaped_ = true;
  // A child that exits with 3 gives exitCode 3 and signal 0; one ended by SIGKILL gives -1 and 9.
  // An exec that failed shows as 127.
  exit_.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  exit_.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  exit_.peakRssKiB = usage.ru_maxrss;
  return true;
}

bool ChildProcess::Running() {
  return pid_ > 0 && !Reap(WNOHANG);
}

void ChildProcess::Signal(int signal) {
  // Running collects a child that has ended, so no signal goes to a pid the system may have given
  // to another process.
  if (Running()) ::kill(pid_, signal);
}

ChildExit ChildProcess::Wait(double timeoutSeconds) {
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(static_cast<long>(timeoutSeconds * 1000));
  while (Running() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The child may have ended during the last sleep, so it is asked again before the kill. SIGKILL
  // cannot be caught, so the blocking Reap that follows returns and the exit is filled in.
  if (Running()) {
    ::kill(pid_, SIGKILL);
    Reap(0);
  }
  return exit_;
}

std::string ChildProcess::LogText() const {
  std::ifstream in(log_);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

int FreeLoopbackPort() {
  for (int attempt = 0; attempt < 64; ++attempt) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 lets the kernel pick a free TCP port, which getsockname then reads back. The kernel
    // chose it for TCP alone, so UDP is checked separately below.
    sockaddr_in address = Loopback(0);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    const int port = ntohs(address.sin_port);
    if (PortFree(SOCK_DGRAM, port)) return port;
  }
  return 0;
}

int FreeLoopbackPorts(int count) {
  for (int attempt = 0; attempt < 64; ++attempt) {
    const int first = FreeLoopbackPort();
    // The last port is 65535: a run of 6 from 65530 just fits, while a run of 7 is given up and a
    // new start is drawn.
    if (first == 0 || first + count > 65536) continue;
    int next = first + 1;
    while (next < first + count && PortFree(SOCK_DGRAM, next) && PortFree(SOCK_STREAM, next)) {
      ++next;
    }
    if (next == first + count) return first;
  }
  return 0;
}

bool TcpAnswers(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_in address = Loopback(port);
  const bool answers = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return answers;
}

}  // namespace e2e
