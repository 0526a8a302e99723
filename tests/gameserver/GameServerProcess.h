#pragma once
// Starts the backend programs on free loopback ports for tests: daifugo-gameserver with a
// config written by the test, or any backend program with its own arguments.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace daifugo::testing {

// Settings for tests whose clients all come from 127.0.0.1, several at once: the limits per
// client address are lifted (the hostile tests keep the defaults).
inline constexpr const char* kRelaxedLimits =
    "requests_per_second = 1000000\nrequest_burst = 1000000\naccounts_per_minute = 1000000\n"
    "max_connections_per_address = 1024\nmax_connections = 1024\n";
// New accounts get the same friend ids on every run, so pictures that show them can be compared.
inline constexpr const char* kFixedFriendIds = "test.friend_id_seed = 1\n";
// Every invitation sent carries this send date.
inline constexpr const char* kFixedPushDate = "test.push_send_date = 2026-12-19 10:00:00\n";

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "gameserver-test-XXXXXX");
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A backend program started on a free loopback port (it prints "listening on HOST:PORT"),
// stopped with SIGTERM (SIGKILL only if it does not stop in time).
class ServerProcess {
 public:
  ServerProcess(const std::string& program, const std::vector<std::string>& arguments) {
    const std::string binary = std::string(DAIFUGO_BINARY_DIR) + "/backend/" + program;
    std::vector<char*> argv{const_cast<char*>(binary.c_str())};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int out[2];
    if (::pipe(out) != 0) throw std::runtime_error("pipe failed");
    pid_ = ::fork();
    if (pid_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlive a test program that was killed
      ::dup2(out[1], STDOUT_FILENO);
      ::close(out[0]);
      ::close(out[1]);
      ::execv(binary.c_str(), argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    output_ = out[0];
    port_ = ReadPort(program);
  }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;
  ~ServerProcess() { Stop(); }

  int port() const { return port_; }
  pid_t pid() const { return pid_; }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  bool running() const { return pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0; }

  // Stops the server; returns its exit status (-1 when it had to be killed).
  int Stop() {
    if (pid_ <= 0) return exitStatus_;
    ::kill(pid_, SIGTERM);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        status = -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pid_ = -1;
    ::close(output_);
    exitStatus_ = status == -1 ? -1 : (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    return exitStatus_;
  }

 private:
  int ReadPort(const std::string& program) {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd p{output_, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      char c = 0;
      if (::read(output_, &c, 1) != 1) break;
      if (c != '\n') {
        line += c;
        continue;
      }
      const auto colon = line.rfind(':');
      if (line.find("listening on") != std::string::npos && colon != std::string::npos) {
        return std::stoi(line.substr(colon + 1));
      }
      line.clear();
    }
    Stop();
    throw std::runtime_error(program + " did not start");
  }

  pid_t pid_ = -1;
  int output_ = -1;
  int port_ = 0;
  int exitStatus_ = 0;
};

class GameServerProcess : public ServerProcess {
 public:
  // The database and secret go to `folder`/`dataFolder`, which the server makes if need be.
  GameServerProcess(const std::filesystem::path& folder, const std::string& config,
                    const std::string& dataFolder = ".")
      : ServerProcess("daifugo-gameserver", Arguments(folder, config, dataFolder)),
        secretPath_(SecretPath(folder, dataFolder)) {}

  std::string secret() const {
    std::ifstream in(secretPath_);
    std::string line;
    std::getline(in, line);
    return line;
  }

 private:
  static std::string SecretPath(const std::filesystem::path& folder,
                                const std::string& dataFolder) {
    return (folder / dataFolder / "secret").string();
  }
  static std::vector<std::string> Arguments(const std::filesystem::path& folder,
                                            const std::string& config,
                                            const std::string& dataFolder) {
    const std::filesystem::path configPath = folder / "gameserver.conf";
    std::ofstream(configPath) << config;
    return {"--host",        "127.0.0.1",
            "--port",        "0",
            "--db",          (folder / dataFolder / "game.db").string(),
            "--secret-file", SecretPath(folder, dataFolder),
            "--config",      configPath.string()};
  }

  std::string secretPath_;
};

}  // namespace daifugo::testing
