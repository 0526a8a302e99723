// The transfer, icons, asset bundles and bug reports of the game-server client against
// daifugo-gameserver on loopback, serving the bundles the build packed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "GameServerProcess.h"
#include "engine/DataFolder.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "foundation/ui/FoundationTemplates.h"
#include "server/AssetBundleManager.h"
#include "server/BugReporter.h"
#include "server/ClientReset.h"
#include "server/ConnectorExecIcon.h"
#include "server/ConnectorExecInherit.h"
#include "server/ConnectorExecStatus.h"
#include "server/ConnectorGetInheritCode.h"
#include "server/ConnectorGetStatus.h"
#include "server/ConnectorGetUserList.h"
#include "server/ErrorController.h"
#include "server/FrameDriver.h"
#include "server/IconCache.h"

namespace daifugo {
namespace {

// SavePng writes to a path, so the picture makes a detour through a temporary file. The process id
// in the name keeps test programs running side by side apart, while calls within one program reuse
// the same file and therefore must not overlap.
std::string PngBytes(int side, std::uint32_t colour) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("daifugo-e2e-icon-" + std::to_string(::getpid()) + ".png");
  engine::Texture(side, side, colour).SavePng(path.string());
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  std::filesystem::remove(path);
  return out.str();
}

// Each test gets its own server and folder, and the simulated devices of that test share them.
// Members are destroyed in reverse order, so the server stops before folder_ deletes the database
// under it; keep folder_ declared first.
class ClientFeaturesEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = std::make_unique<testing::GameServerProcess>(folder_.path(), testing::kRelaxedLimits);
    driver_.awaitAnswers = true;
    // The client's files get a subfolder of their own, because the server keeps its database,
    // secret and config directly in folder_.
    engine::DataFolder::SetPath(folder_.path() / "client");
    std::filesystem::create_directories(folder_.path() / "client");
    engine::Resources::SetAssetsFolder(std::string(DAIFUGO_BINARY_DIR) + "/assets");
    UseDevice("device-first-000000000001");
  }
  // The reporter is a singleton that outlives the fixture. TearDown runs before the members are
  // destroyed, so the data folder still exists while the reporter reloads.
  void TearDown() override { BugReporter::instance().ReloadForTesting(); }

  // A new process of the app on that device, with its status fetched.
  ConnectorGetStatus& UseDevice(const std::string& deviceId) {
    // Called again with an earlier id, this plays a restart of that device: the client state is
    // reset, but the server still runs with its database, so what comes back afterwards is what
    // the server stored.
    testing::ResetClientState(server_->base(), deviceId);
    URLSettings urls;
    urls.appServerDomain = {server_->base(), server_->base(), server_->base()};
    urls.assetBundleBase = urls.appServerDomain;
    URLDefinition::Configure(urls);
    return Run<ConnectorGetStatus>([](ConnectorGetStatus& c) { return c.Connect(nullptr, false); });
  }

  // Each call adds a new connector to driver_, starts its request and runs frames until the task
  // ends. The check is an EXPECT because ASSERT cannot be used in a function that returns a value,
  // so after a timeout the caller still goes on with the unfinished connector.
  template <class Connector, class Begin>
  Connector& Run(Begin begin) {
    auto& connector = driver_.Add<Connector>();
    const engine::Task task = begin(connector);
    EXPECT_TRUE(driver_.Finish(task, 60000));
    return connector;
  }

  testing::TempFolder folder_;
  std::unique_ptr<testing::GameServerProcess> server_;
  testing::FrameDriver driver_;
};

TEST_F(ClientFeaturesEndToEndTest, AnAccountMovesToASecondDeviceByCode) {
  // The name is set first because the later lookup and transfer send the name together with the
  // code.
  Run<ConnectorExecStatus>([](ConnectorExecStatus& c) { return c.Connect("ひきつぎ"); });
  const std::string userId = AppServerData::instance().userId();
  Run<ConnectorGetInheritCode>([](ConnectorGetInheritCode& c) { return c.Connect(); });
  // Both the user id and the code are copied, since AppServerData is one shared instance that
  // describes the second device after the next UseDevice.
  const std::string code = AppServerData::instance().inheritCode();
  ASSERT_EQ(code.size(), 12u);

  UseDevice("device-second-00000000002");
  // The second device must begin with an account of its own; otherwise the equal ids after the
  // transfer would prove nothing.
  ASSERT_NE(AppServerData::instance().userId(), userId);
  auto& wrong = Run<ConnectorGetUserList>(
      [](ConnectorGetUserList& c) { return c.ConnectByInheritCode("ひきつぎ", "WRONG", nullptr); });
  EXPECT_EQ(wrong.found(), nullptr);
  EXPECT_FALSE(wrong.resultText()->empty());
  auto& lookup = Run<ConnectorGetUserList>(
      [&](ConnectorGetUserList& c) { return c.ConnectByInheritCode("ひきつぎ", code, nullptr); });
  ASSERT_NE(lookup.found(), nullptr);
  EXPECT_EQ(lookup.found()->uniqueId, userId);
  auto& transfer = Run<ConnectorExecInherit>(
      [&](ConnectorExecInherit& c) { return c.Connect("ひきつぎ", code); });
  EXPECT_TRUE(transfer.isResultOk());
  EXPECT_FALSE(ErrorController::loaded());

  // The next start of the second device loads the moved account; the code is spent.
  UseDevice("device-second-00000000002");
  EXPECT_EQ(AppServerData::instance().userId(), userId);
  EXPECT_EQ(AppServerData::instance().inheritCode(), "");
  auto& again = Run<ConnectorExecInherit>(
      [&](ConnectorExecInherit& c) { return c.Connect("ひきつぎ", code); });
  EXPECT_FALSE(again.isResultOk());

  // The first device hears of the transfer.
  ConnectorGetStatus& old = UseDevice("device-first-000000000001");
  EXPECT_TRUE(old.inherited());
  EXPECT_EQ(old.resultStatus(), 12);
}

// The relaxed settings of the fixture name no limit on lookups, so this one still applies. Each of
// the 11 wrong guesses must look like a miss, with no user found and no error scene; only the text
// of the last one has to ask the player to wait.
TEST_F(ClientFeaturesEndToEndTest, LookupsOverTheLimitAreAnsweredLikeAMiss) {
  std::string lastText;
  for (int i = 0; i < 11; ++i) {
    auto& lookup = Run<ConnectorGetUserList>(
        [](ConnectorGetUserList& c) { return c.ConnectByInheritCode("ゲスト", "GUESS", nullptr); });
    EXPECT_EQ(lookup.found(), nullptr);
    EXPECT_FALSE(ErrorController::loaded());
    lastText = lookup.resultText().value_or("");
  }
  EXPECT_NE(lastText.find("しばらく待って"), std::string::npos);
}

TEST_F(ClientFeaturesEndToEndTest, TenIconsComeInOneRequest) {
  std::vector<std::string> ids;
  for (int i = 0; i < 10; ++i) {
    UseDevice("device-icons-" + std::to_string(1000000000000 + i));
    ids.push_back(AppServerData::instance().userId());
    // This skips i = 2, 5 and 8, so 7 of the 10 users upload an icon, which is the number of
    // deliveries expected below.
    if (i % 3 == 2) continue;  // some users keep no icon
    // The side differs for each user, from 32 to 41, so a delivered width tells whose icon it is.
    // The colour changes only the lowest byte, at most 9 * 25 = 225.
    const std::string png = PngBytes(32 + i, 0xFF000000u | static_cast<std::uint32_t>(i * 25));
    auto& upload = Run<ConnectorExecIcon>([&](ConnectorExecIcon& c) {
      return c.Connect(std::span(reinterpret_cast<const std::uint8_t*>(png.data()), png.size()));
    });
    EXPECT_TRUE(upload.isResultOk());
    EXPECT_EQ(AppServerData::instance().iconStatus(), AppServerData::IconStatus::Pending);
  }
  IconCache::RegisterTemplate();
  IconCache* cache = IconCache::instance();
  ASSERT_NE(cache, nullptr);
  std::map<std::string, int> delivered;
  for (const std::string& id : ids) {
    // Answers arrive in later frames, so the callback keeps its own copy of the id and writes to a
    // map that outlives the waits below.
    cache->GetIcon(id, [&delivered, id](IconCache::Icon icon) { delivered[id] = icon->width(); });
  }
  EXPECT_EQ(cache->pendingCount(ConnectorGetIcon::Type::All), 10u);
  ASSERT_TRUE(driver_.RunUntil([&] { return cache->connector()->isRequesting(); }));
  EXPECT_EQ(cache->pendingCount(ConnectorGetIcon::Type::All), 10u);  // all in this request
  // Both conditions are needed: a connector can be idle while ids are still waiting for a request.
  ASSERT_TRUE(driver_.RunUntil([&] {
    return !cache->connector()->isRequesting() &&
           cache->pendingCount(ConnectorGetIcon::Type::All) == 0;
  }));
  EXPECT_EQ(delivered.size(), 7u);
  EXPECT_EQ(delivered[ids[0]], 32);
  // The callback was not run for users without an icon; asking for one of them afterwards returns
  // the default icon.
  EXPECT_EQ(cache->GetIcon(ids[2]), cache->icon_default);
}

TEST_F(ClientFeaturesEndToEndTest, EveryBundleDownloadsWithProgressAndLoadsFromTheCache) {
  AssetBundleManager* manager = AssetBundleManager::instance();
  int updates = 0, lastIndex = -1;
  // The index may repeat but not go back. With 48 bundles, 96 updates make two per bundle on
  // average, and the last zero-based index is 47.
  const engine::Task download = manager->CacheAssetBundle([&](int index, float progress) {
    ++updates;
    EXPECT_GE(index, lastIndex);
    EXPECT_GE(progress, 0.0f);
    lastIndex = index;
  });
  ASSERT_TRUE(driver_.Finish(download, 60000));
  EXPECT_FALSE(download.failed());
  EXPECT_EQ(updates, 96);
  EXPECT_EQ(lastIndex, 47);
  EXPECT_EQ(AssetBundleManager::GetCountVersionCached(), 48);

  AssetBundleManager::Asset music, banner;
  // Both loads are started before either is waited for, so they may overlap. Each fills its own
  // local through the callback, which is why the locals are declared before the tasks.
  const engine::Task loadMusic =
      manager->LoadASync("bgm_title_menu", [&](const AssetBundleManager::Asset& a) { music = a; });
  const engine::Task loadBanner =
      manager->LoadASync("kakumei", [&](const AssetBundleManager::Asset& a) { banner = a; });
  ASSERT_TRUE(driver_.Finish(loadMusic));
  ASSERT_TRUE(driver_.Finish(loadBanner));
  ASSERT_NE(music.clip, nullptr);
  EXPECT_TRUE(std::filesystem::exists(music.clip->path()));
  ASSERT_NE(banner.atlas, nullptr);
  EXPECT_FALSE(banner.atlas->sprites().empty());
}

TEST_F(ClientFeaturesEndToEndTest, TheErrorSceneUploadsAPendingBugReport) {
  BugReporter::instance().ReloadForTesting();
  // The log entry creates the pending report. It comes after the reload, so that it is added to
  // the state read from this test's data folder, and before the error scene, which is to send it.
  BugReporter::instance().AddLog("left by a crash", "at Somewhere()", engine::LogType::Exception);
  FoundationTemplates::EnsureRegistered();
  engine::SceneManager::Register(std::string(ErrorController::kSceneName),
                                 ErrorController::BuildScene);
  ErrorController::LoadLevelExit("", true);
  ASSERT_TRUE(driver_.RunUntil([] { return !BugReporter::instance().hasReport(); }));
  // The file must exist and be empty after the upload; the fallback "x" makes a missing file fail
  // the comparison.
  EXPECT_EQ(engine::DataFolder::ReadText("bugReport").value_or("x"), "");
}

}  // namespace
}  // namespace daifugo
