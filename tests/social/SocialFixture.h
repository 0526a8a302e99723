/*
 * Drives the client's process-wide managers through one server and one frame driver. SignIn points
 * that shared state at one device, loads its files and waits for the status answer; from then on
 * friends() and blocks() act for that device until the next SignIn. Run and Block start a change,
 * let Finish drive its task to the end, and return what the callback reported. A test therefore
 * signs in before it makes a change, and signs in again to see the other side.
 */
#pragma once
// The friend and block lists against daifugo-gameserver on loopback: a fresh server per
// test, and clients that take turns as separate devices, each with its own data folder, as
// separate app processes would.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/DataFolder.h"
#include "gameserver/GameServerProcess.h"
#include "server/AppServerData.h"
#include "server/ClientReset.h"
#include "server/ConnectorGetStatus.h"
#include "server/FrameDriver.h"
#include "services/Services.h"
#include "social/BlockListManager.h"
#include "social/FriendNotificationManager.h"
#include "social/FriendsManager.h"
#include "social/SocialService.h"

namespace daifugo::testing {

// A copy of the ids, so it can still be used after another device has signed in.
struct Client {
  std::string userId;
  std::string friendId;
};

class SocialFixture : public ::testing::Test {
 protected:
  void SetUp() override { server_ = std::make_unique<GameServerProcess>(folder_.path(), config_); }
  // The installed service is a member of this fixture, so it has to be uninstalled before the
  // fixture is destroyed.
  void TearDown() override { services::Services::UninstallAll(); }

  // The device starts as a new app process: its own files loaded, then the status request.
  Client SignIn(const std::string& deviceId) {
    ResetClientState(server_->base(), deviceId);
    std::filesystem::create_directories(folder_.path() / deviceId);
    // The folder must be set before the Load calls below, or they would read the previous device's
    // files.
    engine::DataFolder::SetPath(folder_.path() / deviceId);
    services::Services::Install(&social_);
    friends().Load();
    blocks().Load();
    FriendNotificationManager::instance().Load();
    auto& status = driver_.Add<ConnectorGetStatus>();
    Finish(status.Connect(nullptr, false));
    EXPECT_TRUE(AppServerData::instance().initialized());
    return {AppServerData::instance().userId(), AppServerData::instance().friendId()};
  }

  void Finish(const engine::Task& task) {
    // A failed ASSERT only leaves this helper, and the calling test goes on. That is why Run
    // checks separately that its callback came.
    ASSERT_TRUE(driver_.Finish(task, 60000));
    ASSERT_TRUE(driver_.raised.empty()) << driver_.raised.front();
  }

  FriendsManager::Result Run(engine::Task (FriendsManager::*change)(std::string,
                                                                    FriendsManager::Callback),
                             const std::string& uniqueId) {
    // Starts as a result that no test expects from Run, so a callback that never comes cannot pass
    // for a success.
    FriendsManager::Result got = FriendsManager::Result::ErrorMaxFriends;
    bool called = false;
    Finish((friends().*change)(uniqueId, [&](FriendsManager::Result r) {
      got = r;
      called = true;
    }));
    EXPECT_TRUE(called);
    return got;
  }

  bool Block(const std::string& uniqueId, ConnectorExecBlack::Reason reason,
             const std::string& gameId) {
    bool success = false;
    Finish(blocks().Add(
        uniqueId, reason, gameId, [&](bool ok) { success = ok; }, nullptr, nullptr));
    return success;
  }

  static FriendsManager& friends() { return *FriendsManager::instance(); }
  static BlockListManager& blocks() { return *BlockListManager::instance(); }

  std::string config_ = kRelaxedLimits;
  TempFolder folder_;
  // Declared after folder_, so it is destroyed first and the server is gone before its folder.
  std::unique_ptr<GameServerProcess> server_;
  FrameDriver driver_;
  SocialService social_;
};

}  // namespace daifugo::testing
