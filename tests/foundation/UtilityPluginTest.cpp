/*
 * Checks where the device id comes from and when it is written: the cached value wins, then the
 * one in the preferences, then a newly obtained one that is stored. Tests change the preferences
 * behind the cache, or drop the cache, to tell these sources apart. The last test covers the app
 * version and the launching of other apps, with the platform's answers set by hand.
 */
#include <gtest/gtest.h>

#include "PlatformFixture.h"
#include "engine/Device.h"
#include "engine/Preferences.h"
#include "foundation/platform/UtilityPlugin.h"

namespace daifugo {
namespace {

// The cached id outlives a single test, so it is dropped before and after each one; otherwise an
// id from one test would answer for the next.
class UtilityPluginTest : public testing::PlatformTest {
 protected:
  UtilityPluginTest() { UtilityPlugin::ForgetCachedId(); }
  ~UtilityPluginTest() override { UtilityPlugin::ForgetCachedId(); }
};

TEST_F(UtilityPluginTest, FirstRunStoresTheEngineIdentifierAndLaterCallsUseTheCache) {
  const std::string id = UtilityPlugin::GetUniqueId();
  EXPECT_EQ(id, engine::Device::uniqueIdentifier());
  EXPECT_EQ(id.size(), 32u);
  // Reload rereads what was saved, so the id is still there only if GetUniqueId flushed it.
  engine::Preferences::Reload();  // flushed at once
  EXPECT_EQ(engine::Preferences::GetString("nbv48DBz"), id);

  // With the stored value now different, getting the old id back proves that the cache was used.
  engine::Preferences::SetString("nbv48DBz", "changed-behind-its-back");
  EXPECT_EQ(UtilityPlugin::GetUniqueId(), id);
}

TEST_F(UtilityPluginTest, StoredIdIsUsedUnlessEmptyOrTheInvalidMarker) {
  engine::Preferences::SetString("nbv48DBz", "0123456789abcdef0123456789abcdef");
  EXPECT_EQ(UtilityPlugin::GetUniqueId(), "0123456789abcdef0123456789abcdef");

  // Without this the first id would be answered from the cache and the marker never read.
  UtilityPlugin::ForgetCachedId();
  engine::Preferences::SetString("nbv48DBz", UtilityPlugin::invalidDeviceId());
  const std::string replaced = UtilityPlugin::GetUniqueId();
  EXPECT_NE(replaced, UtilityPlugin::invalidDeviceId());
  EXPECT_EQ(engine::Preferences::GetString("nbv48DBz"), replaced);
}

TEST_F(UtilityPluginTest, SetUniqueIdStoresFlushesAndCaches) {
  UtilityPlugin::SetUniqueId("server-issued");
  EXPECT_EQ(UtilityPlugin::GetUniqueId(), "server-issued");
  engine::Preferences::Reload();
  EXPECT_EQ(engine::Preferences::GetString("nbv48DBz"), "server-issued");
}

TEST_F(UtilityPluginTest, VersionInstalledAppsAndLaunch) {
  EXPECT_FALSE(UtilityPlugin::GetAppVersion().empty());
  engine::sdk::UtilityClass::SetVersionName("2.3.4");
  EXPECT_EQ(UtilityPlugin::GetAppVersion(), "2.3.4");

  std::vector<std::string> launched;
  engine::sdk::UtilityClass::SetInstalledApplications({"jp.example.other"});
  engine::sdk::UtilityClass::SetLauncher([&](std::string_view id) { launched.emplace_back(id); });
  EXPECT_TRUE(UtilityPlugin::IsInstalled("jp.example.other"));
  EXPECT_FALSE(UtilityPlugin::IsInstalled("jp.example.none"));
  // A launch request for an app that isn't installed is dropped before the launcher, so only the
  // second one is recorded.
  UtilityPlugin::LaunchApp("jp.example.none");
  UtilityPlugin::LaunchApp("jp.example.other");
  EXPECT_EQ(launched, (std::vector<std::string>{"jp.example.other"}));
  EXPECT_FALSE(UtilityPlugin::IsPlayingOtherAudio());
}

}  // namespace
}  // namespace daifugo
