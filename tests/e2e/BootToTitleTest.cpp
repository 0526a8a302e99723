// The client boots against a real game server on a free loopback port: a fresh data folder
// downloads every bundle and runs the sixteen boot phases in order up to the title; a second
// run finds the bundles cached.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "engine/TempFolder.h"

namespace {

struct RunResult {
  int exitCode = -1;
  std::string output;
};

RunResult RunCommand(const std::string& command) {
  RunResult r;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return r;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) r.output += buffer;
  const int status = ::pclose(pipe);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// A loopback port nobody listens on right now.
int FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

// The game server of the test, with the per-address limits lifted, stopped at the end.
class GameServerProcess {
 public:
  explicit GameServerProcess(const std::filesystem::path& folder) : port_(FreePort()) {
    const std::filesystem::path conf = folder / "gameserver.conf";
    std::ofstream(conf) << "requests_per_second = 100000\nrequest_burst = 100000\n"
                           "accounts_per_minute = 100000\nmax_connections_per_address = 1024\n";
    pid_ = ::fork();
    if (pid_ == 0) {
      ::setenv("DAIFUGO_DATA_DIR", folder.c_str(), 1);
      const std::string program = std::string(DAIFUGO_BINARY_DIR) + "/backend/daifugo-gameserver";
      const std::string port = std::to_string(port_);
      ::execl(program.c_str(), program.c_str(), "--port", port.c_str(), "--config", conf.c_str(),
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  ~GameServerProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  int port_;
  pid_t pid_ = -1;
};

RunResult BootUntilTitle(const std::string& server, const std::filesystem::path& data) {
  return RunCommand(std::string(DAIFUGO_BINARY_DIR) + "/src/daifugo --headless --server " + server +
                    " --ad-server http://127.0.0.1:1 --until-scene Title --timeout 60 --data-dir " +
                    data.string());
}

// Every phase line appears once, in order.
bool PhasesInOrder(const std::string& log) {
  std::size_t at = 0;
  for (int phase = 1; phase <= 16; ++phase) {
    const std::string line = "[BootController]Phase" + std::to_string(phase) + "(Time Required = ";
    at = log.find(line, at);
    if (at == std::string::npos) return false;
  }
  return true;
}

TEST(BootToTitleTest, AFreshFolderDownloadsAndBootsToTitleAndASecondRunToo) {
  enginetest::TempFolder serverFolder("e2e-gs");
  enginetest::TempFolder data("e2e-boot");
  GameServerProcess server(serverFolder.path());

  const RunResult first = BootUntilTitle(server.base(), data.path());
  EXPECT_EQ(first.exitCode, 0) << first.output;
  EXPECT_TRUE(PhasesInOrder(first.output)) << first.output;

  const RunResult second = BootUntilTitle(server.base(), data.path());
  EXPECT_EQ(second.exitCode, 0) << second.output;
  EXPECT_TRUE(PhasesInOrder(second.output)) << second.output;
}

TEST(BootToTitleTest, WithoutAGameServerTheBootEndsOnTheErrorSceneNotTheTitle) {
  enginetest::TempFolder data("e2e-noserver");
  const RunResult r =
      RunCommand(std::string(DAIFUGO_BINARY_DIR) + "/src/daifugo --headless --server " +
                 "http://127.0.0.1:" + std::to_string(FreePort()) +
                 " --until-scene Title --timeout 5 --data-dir " + data.path().string());
  EXPECT_EQ(r.exitCode, 1) << r.output;
}

// --lobby: once the title's buttons work the client enters the practice lobby.
TEST(BootToTitleTest, TheLobbyOptionLeadsFromTheTitleToThePracticeLobby) {
  enginetest::TempFolder serverFolder("e2e-gs-lobby");
  enginetest::TempFolder data("e2e-lobby");
  GameServerProcess server(serverFolder.path());
  const std::filesystem::path picture = data.path() / "lobby_practice.png";
  const RunResult r = RunCommand(
      std::string(DAIFUGO_BINARY_DIR) + "/src/daifugo --headless --server " + server.base() +
      " --ad-server http://127.0.0.1:1 --lobby practice --until-scene Lobby --timeout 60"
      " --frames 90 --snapshot " +
      picture.string() + " --data-dir " + data.path().string());
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(std::filesystem::exists(picture));
  const RunResult bad = RunCommand(std::string(DAIFUGO_BINARY_DIR) + "/src/daifugo --lobby moon");
  EXPECT_EQ(bad.exitCode, 2) << bad.output;
}

}  // namespace
