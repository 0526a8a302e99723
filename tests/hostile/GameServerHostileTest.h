#pragma once
// The game server as the hostile tests start it: on its default limits, in a fresh folder.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "gameserver/GameServerProcess.h"

namespace daifugo::hostile {

inline const std::string kServer = std::string(DAIFUGO_BINARY_DIR) + "/backend/daifugo-gameserver";

class GameServerHostileTest : public ::testing::Test {
 protected:
  void Start(const std::string& dataFolder = ".") {
    server_ = std::make_unique<testing::GameServerProcess>(folder_.path(), "", dataFolder);
  }
  int port() const { return server_->port(); }
  // Runs a second server to its end with `args`; its exit status (124: still running at 5 s).
  int RunServer(const std::string& args) const {
    const std::string command = "timeout 5 " + kServer + " " + args + " >/dev/null 2>" +
                                (folder_.path() / "stderr").string();
    return WEXITSTATUS(std::system(command.c_str()));
  }
  std::string ServerErrors() const {
    std::ifstream in(folder_.path() / "stderr");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  testing::TempFolder folder_;
  std::unique_ptr<testing::GameServerProcess> server_;
};

}  // namespace daifugo::hostile
