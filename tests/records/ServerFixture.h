#pragma once
// The records against daifugo-gameserver on loopback: a fresh server and data folder per
// test, the client signed in as one device (a new account per device), the records service
// installed, and requests run to their end on the virtual clock.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "RecordsTestSupport.h"
#include "engine/DataFolder.h"
#include "gameserver/GameServerProcess.h"
#include "records/RecordsService.h"
#include "server/AppServerData.h"
#include "server/ClientReset.h"
#include "server/ConnectorGetStatus.h"
#include "server/ErrorController.h"
#include "server/FrameDriver.h"
#include "services/Services.h"

namespace daifugo::testing {

class ServerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = std::make_unique<GameServerProcess>(folder_.path(), config_);
    std::filesystem::create_directories(folder_.path() / "client");
    engine::DataFolder::SetPath(folder_.path() / "client");
  }
  void TearDown() override { services::Services::UninstallAll(); }

  // A new client process on that device: its account, and the masters of the status answer.
  void SignIn(const std::string& deviceId) {
    ResetClientState(server_->base(), deviceId);
    services::Services::Install(&online_);
    services::Services::Install(&records_);
    auto& status = driver_.Add<ConnectorGetStatus>();
    Finish(status.Connect(nullptr, false));
    ASSERT_TRUE(AppServerData::instance().initialized());
    online_.userId = std::stoi(AppServerData::instance().userId());
  }

  void Finish(const engine::Task& task) {
    ASSERT_TRUE(driver_.Finish(task, 60000));
    ASSERT_TRUE(driver_.raised.empty()) << driver_.raised.front();
  }

  std::string config_;
  TempFolder folder_;
  std::unique_ptr<GameServerProcess> server_;
  FrameDriver driver_;
  FakeOnline online_;
  RecordsService records_;
};

}  // namespace daifugo::testing
