/*
 * Tests how bundles are downloaded, kept in the cache folder and turned into assets. The canned
 * server answers a path with a bundle built from the file name in it, or with a 404 while failing_
 * is set. Many tests first fill the cache for some or all of the table's names, then drive a
 * caching pass or a single load to its end. They compare the callbacks, the requested paths and
 * the files in the scoped folder. A failed caching pass ends on the error scene, while a failed
 * single load is written to the bug report.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "CannedHttpServer.h"
#include "ClientReset.h"
#include "DataFolderScope.h"
#include "FrameDriver.h"
#include "engine/AssetBundle.h"
#include "engine/AssetBundleCache.h"
#include "engine/AssetBundleCacheFile.h"
#include "engine/DataFolder.h"
#include "server/AssetBundleManager.h"
#include "server/BugReporter.h"
#include "server/ErrorController.h"
#include "server/GameServerService.h"

namespace daifugo {
namespace {

using Reply = testing::CannedHttpServer::Reply;

// Gives the same bytes for the same name each time, so a test can compare a cache file with the
// expected content byte for byte.
std::string BundleOf(const std::string& name) {
  engine::AssetBundle bundle;
  bundle.Add(name + ".atlas", "sprite 0 0 1 1\n");
  bundle.Add(name + ".png", "not decoded in this test");
  return bundle.Pack();
}

class AssetBundleManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = std::make_unique<testing::CannedHttpServer>(
        [this](const std::string& path, const std::string&) { return Serve(path); });
    testing::ResetClientState("http://127.0.0.1:1", "device-bundles");
    URLSettings urls;
    // All three bases point at the canned server, so requests arrive there whichever of them is in
    // use.
    urls.assetBundleBase = {server_->base(), server_->base(), server_->base()};
    URLDefinition::Configure(urls);
    // The reporter is one instance for the whole process. Reloading makes it read this test's
    // folder instead of keeping what an earlier test logged.
    BugReporter::instance().ReloadForTesting();
    manager_ = AssetBundleManager::instance();
    ASSERT_NE(manager_, nullptr);
  }
  void TearDown() override { BugReporter::instance().ReloadForTesting(); }

  // Gets the bundle name from the request:
  // /AssetBundles/StandaloneLinux64/kakumei_android.bundle?ver=0 is first cut to
  // kakumei_android.bundle?ver=0 and then to kakumei. The query falls away with the suffix.
  Reply Serve(const std::string& path) {
    const std::string file = path.substr(path.rfind('/') + 1);
    const std::string name = file.substr(0, file.find("_android.bundle"));
    if (failing_) return {404, "missing"};
    return {200, BundleOf(name)};
  }
  // The file name depends on both the URL and the version, so the tests build it from the
  // manager's own values to reach the file that the manager will look up.
  static std::string CacheFile(const std::string& name) {
    return engine::AssetBundleCache::FileName(AssetBundleManager::GetAssetBundleUrl(name),
                                              AssetBundleManager::GetAssetBundleVersion(name));
  }
  // Puts every bundle but the named ones into the cache.
  void CacheAllBut(const std::set<std::string>& left) {
    for (const auto& [name, version] : AssetBundleManager::assetBundleInfos()) {
      if (left.contains(name)) continue;
      // Wrap adds the header; bare bundle bytes would not count as cached.
      engine::DataFolder::WriteText(CacheFile(name),
                                    engine::AssetBundleCacheFile::Wrap(BundleOf(name)));
    }
  }
  std::vector<std::string> Paths() { return server_->paths(); }

  // Declared first, so the folder is in place before the other members are built and goes only
  // after they are destroyed.
  testing::DataFolderScope folder_;
  std::unique_ptr<testing::CannedHttpServer> server_;
  testing::FrameDriver driver_;
  AssetBundleManager* manager_ = nullptr;
  bool failing_ = false;
};

TEST_F(AssetBundleManagerTest, TheTableHoldsFortyEightBundlesMusicFirst) {
  const auto& infos = AssetBundleManager::assetBundleInfos();
  ASSERT_EQ(infos.size(), 48u);
  EXPECT_EQ(infos[0].first, "bgm_daihugou_play_macth5");
  EXPECT_EQ(infos[3].first, "bgm_title_menu");
  EXPECT_EQ(infos[47].first, "_12bomber");
  EXPECT_EQ(AssetBundleManager::GetAssetBundleVersion("heart_add"), 1);
  EXPECT_EQ(AssetBundleManager::GetAssetBundleVersion("round_add"), 1);
  EXPECT_EQ(AssetBundleManager::GetAssetBundleVersion("heart"), 0);
  // An unknown name throws, so a misspelt one cannot pass as version 0.
  EXPECT_THROW(AssetBundleManager::GetAssetBundleVersion("nothing"), std::out_of_range);
  // The URL has the name in lower case, downNo becoming downno, and the version as a query, so a
  // new version also means a new URL.
  EXPECT_EQ(AssetBundleManager::GetAssetBundleUrl("downNo"),
            server_->base() + "/AssetBundles/StandaloneLinux64/downno_android.bundle?ver=0");
}

TEST_F(AssetBundleManagerTest, AllCachedDownloadsNothing) {
  CacheAllBut({});
  EXPECT_EQ(AssetBundleManager::GetCountVersionCached(), 48);
  int updates = 0;
  const engine::Task task = manager_->CacheAssetBundle([&](int, float) { ++updates; });
  ASSERT_TRUE(driver_.Finish(task));
  // With nothing to fetch, the callback is not called even once, not even to report completion.
  EXPECT_EQ(updates, 0);
  EXPECT_TRUE(Paths().empty());
}

TEST_F(AssetBundleManagerTest, MissingBundlesDownloadInTableOrderWithProgress) {
  CacheAllBut({"heart_add", "round_add"});
  EXPECT_EQ(AssetBundleManager::GetCountVersionCached(), 46);
  std::vector<std::pair<int, float>> updates;
  const engine::Task task =
      manager_->CacheAssetBundle([&](int index, float p) { updates.emplace_back(index, p); });
  ASSERT_TRUE(driver_.Finish(task));
  // Each download gives an update below 1.0 and a final one of exactly 1.0, so two bundles make
  // four. The index counts the bundles already in the cache: 46 are there at first, then 47. It is
  // not a place in the table, where 47 is _12bomber, a bundle that was cached all along.
  ASSERT_EQ(updates.size(), 4u);
  EXPECT_EQ(updates[0].first, 46);
  EXPECT_LT(updates[0].second, 1.0f);
  EXPECT_EQ(updates[1], std::make_pair(46, 1.0f));
  EXPECT_EQ(updates[2].first, 47);
  EXPECT_EQ(updates[3], std::make_pair(47, 1.0f));
  EXPECT_EQ(Paths(), (std::vector<std::string>{
                         "/AssetBundles/StandaloneLinux64/heart_add_android.bundle?ver=1",
                         "/AssetBundles/StandaloneLinux64/round_add_android.bundle?ver=1"}));
  EXPECT_EQ(AssetBundleManager::GetCountVersionCached(), 48);
}

TEST_F(AssetBundleManagerTest, ADownloadFailureEndsOnTheErrorSceneAndRaises) {
  CacheAllBut({"kakumei"});
  failing_ = true;
  const engine::Task task = manager_->CacheAssetBundle(nullptr);
  // Finish is true although the task failed: it tells only that the task has ended, and failed()
  // tells how.
  ASSERT_TRUE(driver_.Finish(task));
  EXPECT_TRUE(task.failed());
  EXPECT_TRUE(ErrorController::loaded());
  EXPECT_EQ(ErrorController::mode(), ErrorController::Mode::ExitGameAndSupport);
  EXPECT_EQ(ErrorController::errorMessage(),
            ErrorController::CreateErrorMessage() + std::string(ErrorController::kExitSentence));
  EXPECT_EQ(AssetBundleManager::GetCountVersionCached(), 47);  // what was there stays
}

// Each damage: the bundle does not count as cached, a warning names its file, and the boot
// downloads it again; the sound file written then is used from the cache.
TEST_F(AssetBundleManagerTest, ADamagedCachedBundleIsLoggedAndDownloadedAgain) {
  // Both the base from which most of the damaged forms are made and the exact content the file
  // must have after each repair.
  const std::string sound = engine::AssetBundleCacheFile::Wrap(BundleOf("kakumei"));
  std::string flipped = sound;
  // Flips a single bit of the third byte from the end, so the file keeps its length and differs in
  // that one byte.
  flipped[flipped.size() - 3] ^= 0x20;
  // Inside the data: the bundle itself still parses, so only the digest tells.
  ASSERT_TRUE(
      engine::AssetBundle::Parse(flipped.substr(engine::AssetBundleCacheFile::kHeaderSize)));
  const struct {
    const char* what;
    std::string bytes;
  } damages[] = {
      {"cut short", sound.substr(0, sound.size() - 5)},
      {"a byte altered", flipped},
      {"longer", sound + "zz"},
      {"an older form with no header", BundleOf("kakumei")},
      {"empty", ""},
  };
  std::vector<std::string> warnings;
  // The listener refers to the local warnings list, so it must not outlive this test; the handle
  // is kept for the Remove call at the end.
  const engine::EventHandle handle = engine::Logger::messageReceived().Add(
      [&warnings](engine::LogType type, std::string_view message, std::string_view) {
        if (type == engine::LogType::Warning) warnings.emplace_back(message);
      });
  CacheAllBut({});
  std::size_t downloads = 0;
  for (const auto& damage : damages) {
    SCOPED_TRACE(damage.what);
    engine::DataFolder::WriteText(CacheFile("kakumei"), damage.bytes);
    // Cleared here so that the single warning counted below comes from the cache check in
    // GetCountVersionCached.
    warnings.clear();
    EXPECT_EQ(AssetBundleManager::GetCountVersionCached(), 47);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(CacheFile("kakumei")), std::string::npos) << warnings[0];
    const engine::Task task = manager_->CacheAssetBundle(nullptr);
    ASSERT_TRUE(driver_.Finish(task));
    EXPECT_FALSE(task.failed());
    // The server keeps its list of paths over all cases, so the expected size grows by one for
    // each damage.
    ASSERT_EQ(Paths().size(), ++downloads);
    EXPECT_EQ(Paths().back(), "/AssetBundles/StandaloneLinux64/kakumei_android.bundle?ver=0");
    EXPECT_EQ(folder_.ReadText(CacheFile("kakumei")), sound);
    EXPECT_EQ(AssetBundleManager::GetCountVersionCached(), 48);
  }
  // Damaged after the boot's check: the load logs it, fetches it again and still delivers.
  engine::DataFolder::WriteText(CacheFile("kakumei"), flipped);
  warnings.clear();
  int delivered = 0;
  const engine::Task load = manager_->LoadASync(
      "kakumei", [&delivered](const AssetBundleManager::Asset&) { ++delivered; });
  ASSERT_TRUE(driver_.Finish(load));
  EXPECT_EQ(delivered, 1);
  EXPECT_EQ(warnings.size(), 1u);
  EXPECT_EQ(Paths().size(), downloads + 1);
  EXPECT_EQ(folder_.ReadText(CacheFile("kakumei")), sound);
  engine::Logger::messageReceived().Remove(handle);
}

TEST_F(AssetBundleManagerTest, ConcurrentLoadsOfOneBundleShareOneDownload) {
  std::vector<AssetBundleManager::Asset> got;
  const engine::Task first = manager_->LoadASync(
      "bgm_title_menu", [&](const AssetBundleManager::Asset& a) { got.push_back(a); });
  const engine::Task second = manager_->LoadASync(
      "bgm_title_menu", [&](const AssetBundleManager::Asset& a) { got.push_back(a); });
  // Only the first task is driven, yet both callbacks have run when it ends, because the second
  // request joined the load already under way. One path on the server confirms it.
  ASSERT_TRUE(driver_.Finish(first));
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(Paths().size(), 1u);
  EXPECT_EQ(got[0].atlas, got[1].atlas);
}

TEST_F(AssetBundleManagerTest, AFailedLoadIsReportedAndTheNextRequestLoadsAgain) {
  failing_ = true;
  int calls = 0;
  const engine::Task failed =
      manager_->LoadASync("heart", [&](const AssetBundleManager::Asset&) { ++calls; });
  ASSERT_TRUE(driver_.Finish(failed));
  EXPECT_EQ(calls, 0);
  // The mark must be gone after a failure, or the next request would join a load that has already
  // ended and its callback would not run.
  EXPECT_FALSE(manager_->isLoading("heart"));
  // The failure does not reach the callback, so the report is where the bundle's name and the
  // error can be found.
  EXPECT_NE(BugReporter::instance().logBuffer().find("assetBundleName=heart, error="),
            std::string::npos);
  failing_ = false;
  const engine::Task again =
      manager_->LoadASync("heart", [&](const AssetBundleManager::Asset&) { ++calls; });
  ASSERT_TRUE(driver_.Finish(again));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Paths().size(), 2u);
}

// A .wav entry is written to the data folder under its own name with "music." in front, and the
// clip is a stream rather than a decoded sound. The bytes need not be real audio at this point, as
// the content here shows.
TEST_F(AssetBundleManagerTest, MusicBundlesBecomeStreamedTracks) {
  engine::AssetBundle bundle;
  bundle.Add("bgm_game02.wav", "RIFF-not-really");
  const AssetBundleManager::Asset asset = AssetBundleManager::ToAsset("bgm_game02", bundle);
  ASSERT_NE(asset.clip, nullptr);
  EXPECT_EQ(asset.clip->kind(), engine::AudioClip::Kind::Stream);
  EXPECT_EQ(folder_.ReadText("music.bgm_game02.wav"), "RIFF-not-really");
}

// What the table's banners read through the game-server client: the picture of a banner's
// bundle, or nothing when the bundle cannot be loaded.
TEST_F(AssetBundleManagerTest, TheBannerPictureIsReadFromTheCachedBundle) {
  // The load decodes this picture into a texture, so the placeholder text of BundleOf would not
  // do. It is read from the build's assets, which must exist before the test runs; the check below
  // stops the test if the file gave nothing.
  std::ifstream png(std::string(DAIFUGO_BINARY_DIR) + "/assets/atlas/_8.png", std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(png), std::istreambuf_iterator<char>()};
  ASSERT_FALSE(bytes.empty());
  engine::AssetBundle bundle;
  bundle.Add("_8.atlas", "sprite 0 0 1 1\n");
  bundle.Add("_8.png", bytes);
  engine::DataFolder::WriteText(
      engine::AssetBundleCache::FileName(AssetBundleManager::GetAssetBundleUrl("_8"),
                                         AssetBundleManager::GetAssetBundleVersion("_8")),
      engine::AssetBundleCacheFile::Wrap(bundle.Pack()));
  GameServerService server;
  std::vector<std::shared_ptr<engine::Texture>> got;
  const engine::Task load =
      server.LoadBundleTexture("_8", [&](std::shared_ptr<engine::Texture> t) { got.push_back(t); });
  ASSERT_TRUE(driver_.Finish(load));
  ASSERT_EQ(got.size(), 1u);
  ASSERT_NE(got[0], nullptr);
  EXPECT_GT(got[0]->width(), 1);
  EXPECT_TRUE(Paths().empty()) << "read from the cache";

  failing_ = true;
  got.clear();
  // s3 was never put in the cache, so this load has to go to the failing server. The task still
  // finishes, but the callback is not called, not even with a null texture.
  const engine::Task failed =
      server.LoadBundleTexture("s3", [&](std::shared_ptr<engine::Texture> t) { got.push_back(t); });
  ASSERT_TRUE(driver_.Finish(failed));
  EXPECT_TRUE(got.empty());
}

TEST(AssetBundle, ParseRefusesMalformedBytes) {
  engine::AssetBundle bundle;
  bundle.Add("a.atlas", "x 0 0 1 1\n");
  // The explicit length of 3 is needed because the data starts with a zero byte, which would
  // otherwise end the string. Entry data must survive packing with such bytes in it.
  bundle.Add("a.png", std::string("\0\1\2", 3));
  const std::string packed = bundle.Pack();
  const auto back = engine::AssetBundle::Parse(packed);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->entries().size(), 2u);
  EXPECT_EQ(back->Find("a.png")->data, std::string("\0\1\2", 3));
  // Packed bytes begin with a four-byte magic, so replacing the first four leaves the rest valid.
  // The cut and the added byte check the other end: the data must stop exactly where the last
  // entry does.
  const struct {
    const char* why;
    std::string bytes;
  } bad[] = {
      {"empty", ""},
      {"wrong magic", "XXXX" + packed.substr(4)},
      {"cut in the last entry", packed.substr(0, packed.size() - 1)},
      {"bytes after the end", packed + "z"},
      {"entry count over the limit", std::string("DFAB\x01\xff\xff", 7)},
  };
  for (const auto& b : bad) EXPECT_FALSE(engine::AssetBundle::Parse(b.bytes)) << b.why;
}

}  // namespace
}  // namespace daifugo
