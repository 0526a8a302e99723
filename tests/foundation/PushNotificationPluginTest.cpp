#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "PlatformFixture.h"
#include "engine/Object.h"
#include "engine/Preferences.h"
#include "foundation/platform/PushNotificationPlugin.h"

namespace daifugo {
namespace {

using engine::sdk::PushClient;

// The password holds a quote and the text a backslash, so storing and reading back also tests the
// escaping.
const PushClient::Data kInvitation = {
    {"game_id", "12"}, {"player_id", "34"}, {"password", "あい\"う"},
    {"title", "招待"}, {"text", "a\\b"},    {"send_date", "2026-12-18 13:00:00"}};

class PushNotificationPluginTest : public testing::PlatformTest {
 protected:
  PushNotificationPluginTest() {
    plugin =
        engine::Object::Create("PushNotificationManager")->AddComponent<PushNotificationPlugin>();
    plugin->onRecieveRemoteNotification.Add([this] { ++notifications; });
  }
  // Runs frames until the task ends. The check completes on another thread, so this waits
  // in real time, bounded.
  void RunUntilDone(const engine::Task& task) {
    // The loop can also end by running out of time, so callers must check isDone themselves before
    // relying on the result.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!task.isDone() && std::chrono::steady_clock::now() < deadline) {
      app->RunFrame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    app->RunFrame();  // publishes what the check's thread logged
  }

  PushNotificationPlugin* plugin = nullptr;
  int notifications = 0;
};

TEST_F(PushNotificationPluginTest, FromAvailabilityToAStoredInvitation) {
  // Declared before the task because the callback writes to it by reference while the task runs.
  std::optional<std::string> registered;
  engine::Task task = plugin->Register([&](const std::string& t) { registered = t; });
  RunUntilDone(task);
  ASSERT_TRUE(task.isDone());
  // The device's own token arrives during the check, made once for the data folder.
  EXPECT_EQ(registered, PushClient::DeviceToken());
  EXPECT_EQ(registered->size(), 32u);
  EXPECT_EQ(PushNotificationPlugin::Token(), *registered);
  EXPECT_EQ(plugin->dependencyStatus, PushClient::DependencyStatus::Available);

  PushClient::DeliverToken("device-token");
  app->RunFrame();
  EXPECT_EQ(PushNotificationPlugin::Token(), "device-token");
  // Reloading drops anything not yet on disk, so the token must have been flushed when it arrived.
  engine::Preferences::Reload();
  EXPECT_EQ(engine::Preferences::GetString("Vo2S9t1"), "device-token");  // flushed

  PushClient::Data withExtra = kInvitation;
  withExtra["extra"] = "dropped";
  PushClient::DeliverMessage(withExtra);
  EXPECT_EQ(notifications, 0);  // delivered on the main thread, in the next frame
  app->RunFrame();
  EXPECT_EQ(notifications, 1);
  const auto data = plugin->GetRecieveData();
  ASSERT_TRUE(data.has_value());
  EXPECT_EQ(*data, kInvitation);  // the six members only, quotes and backslashes kept
  plugin->ClearRecieveData();
  EXPECT_FALSE(plugin->GetRecieveData().has_value());
}

TEST_F(PushNotificationPluginTest, IncompleteMessageStoresNothingButIsAnnounced) {
  PushClient::DeliverMessage(kInvitation);
  app->RunFrame();
  PushClient::Data incomplete = kInvitation;
  incomplete.erase("send_date");
  // The changed game_id makes an overwrite visible: 99 would show up if the incomplete message
  // replaced or was merged into the stored one.
  incomplete["game_id"] = "99";
  PushClient::DeliverMessage(incomplete);
  app->RunFrame();
  EXPECT_EQ(notifications, 2);
  ASSERT_TRUE(plugin->GetRecieveData().has_value());
  EXPECT_EQ(plugin->GetRecieveData()->at("game_id"), "12");  // the unread one stays

  // With the store emptied first, the same incomplete message shows that it is not kept even when
  // there is nothing to protect.
  plugin->ClearRecieveData();
  PushClient::DeliverMessage(incomplete);
  app->RunFrame();
  EXPECT_FALSE(plugin->GetRecieveData().has_value());
}

// An empty server token needs registration whatever the local token is, as the first and last
// checks show. Otherwise the answer is whether the two tokens differ.
TEST_F(PushNotificationPluginTest, TokensAndRegistrationNeed) {
  EXPECT_TRUE(PushNotificationPlugin::IsNeedRegister(""));  // even with no local token
  EXPECT_TRUE(PushNotificationPlugin::IsNeedRegister("server"));
  PushClient::DeliverToken("local");
  app->RunFrame();
  PushClient::DeliverToken("");  // ignored
  app->RunFrame();
  EXPECT_EQ(PushNotificationPlugin::Token(), "local");
  EXPECT_FALSE(PushNotificationPlugin::IsNeedRegister("local"));
  EXPECT_TRUE(PushNotificationPlugin::IsNeedRegister("other"));
  EXPECT_TRUE(PushNotificationPlugin::IsNeedRegister(""));
}

TEST_F(PushNotificationPluginTest, FailedCheckIsLoggedStopsTheEventsAndStillEnds) {
  // A token is stored beforehand because the callback is still called after a failed check, and
  // then gets the token already held.
  PushNotificationPlugin::SetToken("kept");
  PushClient::SetDependencyStatus(PushClient::DependencyStatus::UnavailableMissing);
  std::optional<std::string> registered;
  engine::Task task = plugin->Register([&](const std::string& t) { registered = t; });
  RunUntilDone(task);
  ASSERT_TRUE(task.isDone());
  EXPECT_EQ(registered, "kept");
  EXPECT_EQ(plugin->dependencyStatus, PushClient::DependencyStatus::UnavailableMissing);
  EXPECT_EQ(log.Count(engine::LogType::Error), 1);
  // The failed check removes both subscriptions, so the message delivered next reaches nobody and
  // the count stays at zero.
  EXPECT_EQ(PushClient::handlerCount(), 0u);
  PushClient::DeliverMessage(kInvitation);
  app->RunFrame();
  EXPECT_EQ(notifications, 0);
}

TEST_F(PushNotificationPluginTest, DestroyedPluginUnsubscribes) {
  EXPECT_EQ(PushClient::handlerCount(), 2u);
  // Destroying takes effect with the next frame, so the handlers are counted only after it has
  // run.
  engine::Object::Destroy(&plugin->object());
  app->RunFrame();
  EXPECT_EQ(PushClient::handlerCount(), 0u);
}

TEST_F(PushNotificationPluginTest, UnregisterEndsAfterOneFrame) {
  engine::Task task = plugin->Unregister();
  // The task must not finish within the call itself; one frame is what completes it.
  EXPECT_FALSE(task.isDone());
  app->RunFrame();
  EXPECT_TRUE(task.isDone());
}

TEST_F(PushNotificationPluginTest, DeviceSettingIsFalseWhenTheQueryFails) {
  EXPECT_TRUE(PushNotificationPlugin::GetDeviceSetting());
  engine::sdk::ActivityClass::SetNotificationsEnabled(false);
  EXPECT_FALSE(PushNotificationPlugin::GetDeviceSetting());
  // Notifications are switched on again first, so the false below can only come from the failing
  // query.
  engine::sdk::ActivityClass::SetNotificationsEnabled(true);
  engine::sdk::ActivityClass::SetNotificationQueryFails(true);
  EXPECT_FALSE(PushNotificationPlugin::GetDeviceSetting());
}

}  // namespace
}  // namespace daifugo
