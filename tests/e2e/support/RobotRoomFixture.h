#pragma once
// The fixture of the tests whose robot clients meet in one nationwide room: fresh servers and
// folders per test. Several sanitized clients over
// the relay run in the release suite only.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/TempFolder.h"
#include "support/RobotClients.h"

namespace e2e {

class RobotRoomFixture : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef DAIFUGO_SANITIZED
    GTEST_SKIP() << "online table runs are part of the release suite";
#endif
    run_ = std::make_unique<RobotClients>(folder_.path(), RelayOptions(), GameServerSettings());
    ASSERT_TRUE(run_->servers().ok()) << run_->servers().error();
  }

  // Options added to the relay's command line.
  virtual std::vector<std::string> RelayOptions() const {
    return {};
  }

  // Lines added to the game server's configuration.
  virtual std::string GameServerSettings() const {
    return "";
  }

  std::vector<AppProcess*> StartFour(const std::vector<std::string>& options,
                                     const std::string& scenario = "") {
    return run_->StartFour(options, scenario);
  }

  // The room id in a client's line for its first round, "" when it has none.
  static std::string RoomOfFirstRound(const std::string& log) {
    static constexpr std::string_view kBefore = "online table: room ";
    static constexpr std::string_view kAfter = " round 1 seat";
    for (auto at = log.find(kBefore); at != std::string::npos; at = log.find(kBefore, at + 1)) {
      const std::size_t start = at + kBefore.size();
      const std::size_t end = log.find_first_of(" \t\n", start);
      if (end != start && end != std::string::npos &&
          log.compare(end, kAfter.size(), kAfter) == 0) {
        return log.substr(start, end - start);
      }
    }
    return std::string();
  }

  enginetest::TempFolder folder_{"e2e-room"};
  std::unique_ptr<RobotClients> run_;
};

}  // namespace e2e
