// The adapters' own rules: nend banner parameters, the in-house banner's weights and view,
// the scripted SDK config.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "AdFixture.h"
#include "ads/AdPluginKestrel.h"
#include "ads/NendAdBannerParams.h"
#include "engine/AssetBundleCache.h"
#include "engine/DataFolder.h"
#include "engine/Device.h"
#include "engine/Object.h"
#include "engine/render/Texture.h"
#include "engine/sdk/AdSdkConfig.h"

namespace kestrel::ad {
namespace {

// The expected codes add a vertical part (2 for the top, 8 for the bottom) to a horizontal one (1
// left, 4 right, 32 when no side is named). TopLeft is 2 + 1 = 3, BottomRight is 8 + 4 = 12 and
// plain Bottom is 8 + 32 = 40.
TEST(NendAdBannerParams, GravitiesAndParameterText) {
  struct Case {
    Position position;
    int gravity;
  };
  for (const Case c : {Case{Position::Top, 34}, Case{Position::Bottom, 40},
                       Case{Position::TopLeft, 3}, Case{Position::TopRight, 6},
                       Case{Position::BottomLeft, 9}, Case{Position::BottomRight, 12}}) {
    EXPECT_EQ(NendAdBannerParams::PositionToGravity(c.position), c.gravity);
  }
  // A value outside the six positions has to throw; a default gravity would put the banner
  // somewhere nobody asked for.
  EXPECT_THROW(NendAdBannerParams::PositionToGravity(static_cast<Position>(6)),
               std::invalid_argument);
}

// An installed app must end up less likely than the others without dropping to zero. In the first
// row 10 falls to 2, below the smallest remaining weight of 4. In the second row 1 is raised to 2
// so that the installed app can take 1 and still rank lower. The third row shows that weights may
// be rescaled with nothing installed: 8 becomes 16 and 0 stays 0, so compare ratios rather than
// absolute values.
TEST(AdPluginKestrel, InstalledAppsAreDemoted) {
  struct Case {
    std::vector<int> priorities;
    std::vector<bool> installed;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {{10, 6, 4}, {true, false, false}, {2, 6, 4}},
      {{1, 3}, {false, true}, {2, 1}},
      {{0, 8}, {false, false}, {0, 16}},
  };
  for (const Case& c : cases) {
    std::vector<KestrelAdInfo> infos;
    for (std::size_t i = 0; i < c.priorities.size(); ++i) {
      infos.push_back(
          {"http://x/" + std::to_string(i), "", "app" + std::to_string(i), c.priorities[i]});
    }
    AdPluginKestrel::DemoteInstalled(infos, [&](std::string_view scheme) {
      for (std::size_t i = 0; i < c.installed.size(); ++i) {
        if (c.installed[i] && scheme == "app" + std::to_string(i) + "://") return true;
      }
      return false;
    });
    std::vector<int> got;
    for (const auto& info : infos) got.push_back(info.priority);
    EXPECT_EQ(got, c.expected);
  }
}

TEST(AdSdkConfig, ParsesNetworkLinesAndRefusesBadWords) {
  std::string error;
  auto config = engine::sdk::AdSdkConfig::Parse(
      "# scripted\nbanner.4 load=fail latency=2 thread=worker\nmovie.5 show=skip duration=3\n",
      &error);
  ASSERT_TRUE(config) << error;
  EXPECT_FALSE(config->Outcome("banner.4").loadOk);
  EXPECT_TRUE(config->Outcome("banner.4").workerThread);
  EXPECT_EQ(config->Outcome("movie.5").show, engine::sdk::AdOutcome::Show::Skip);
  // A network the script doesn't mention keeps the default outcome, so a test needs to script only
  // what deviates.
  EXPECT_EQ(config->Outcome("banner.2"), engine::sdk::AdOutcome{});
  // Each of these lines alone must make the whole parse fail: a network number that is no number,
  // an unknown load word, a negative latency and an unknown ad kind.
  for (const char* bad :
       {"banner.x load=ok", "movie.1 load=maybe", "banner.1 latency=-1", "tv.1"}) {
    EXPECT_FALSE(engine::sdk::AdSdkConfig::Parse(bad, &error)) << bad;
  }
}

class KestrelBannerTest : public testing::AdFixture {};

// The bytes of a PNG picture. The file is the process's own: the tests of this program run in
// parallel processes, and one of them reading a file another is writing got a cut picture.
std::string PngBytes(int w, int h) {
  engine::Texture texture(w, h, 0xFFCC3344);
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("daifugo-kestrel-" + std::to_string(::getpid()) + ".png");
  EXPECT_TRUE(texture.SavePng(path.string()));
  std::stringstream bytes;
  {
    // The stream lives only in this block, so the file is closed before it is removed below.
    std::ifstream in(path, std::ios::binary);
    bytes << in.rdbuf();
  }
  std::filesystem::remove(path);
  return bytes.str();
}

// Follows one banner from the fetched configuration through the image download to the tap,
// checking the opened link and the number of result uploads on the way.
TEST_F(KestrelBannerTest, ShowsThePromotedAppAndATapRecordsAClickAndOpensTheLink) {
  const std::string png = PngBytes(320, 50);
  replies_["/promo.png"] = [png] { return Reply{200, png}; };
  testing::ReplyBuilder reply;
  reply.lists["adnetwork"] = {{{"ad_code", "kestrel"}, {"priority", "1"}}};
  // The kestrel entry carries its apps as a nested list; built by hand below.
  msgpack::sbuffer buffer;
  testing::Packer p(buffer);
  // MessagePack writes a container's size before its contents, so each count must match what is
  // packed after it: one top-level key, one network entry with three fields, and one app with
  // four. A field added to the app needs the 4 raised too, or the reader takes the extra key for
  // something else.
  p.pack_map(1);
  p.pack(std::string("adnetwork"));
  p.pack_array(1);
  p.pack_map(3);
  p.pack(std::string("ad_code"));
  p.pack(std::string("kestrel"));
  p.pack(std::string("priority"));
  p.pack(std::string("1"));
  p.pack(std::string("kestrel_ads"));
  p.pack_array(1);
  p.pack_map(4);
  for (auto [k, v] : std::vector<std::pair<std::string, std::string>>{
           {"image_url", server_->base() + "/promo.png"},
           {"click_url", "https://example.org/app"},
           {"url_scheme", "promo"},
           {"priority", "3"}}) {
    p.pack(k);
    p.pack(v);
  }
  const std::string body(buffer.data(), buffer.size());
  replies_["/index.php/get_adnetwork"] = [body] { return Reply{200, body}; };
  std::vector<std::string> opened;
  // Records the link instead of opening a browser. The lambda refers to the local list, which is
  // why the opener is cleared again before the test ends.
  engine::Device::SetUrlOpener([&](std::string_view url) {
    opened.emplace_back(url);
    return true;
  });

  AdManager& manager = Fetched("kestrel");
  manager.CreateBanner(Position::Bottom);
  auto* plugin = manager.object().GetComponent<AdPluginKestrel>();
  ASSERT_NE(plugin, nullptr);
  // The view, its image and the end of loading may come in different frames, so all three are
  // awaited before anything is read from the view.
  ASSERT_TRUE(RunUntil([&] {
    return plugin->adView() && plugin->adView()->bannerImage() && !plugin->adView()->loadingAd;
  }));
  AdView* view = plugin->adView();
  EXPECT_EQ(view->bannerUrlLast, server_->base() + "/promo.png");
  EXPECT_EQ(view->bannerImage()->width(), 640);  // the short side of the 640 × 1136 screen
  // Lets the upload for the finished load end before the tap, so that the click is reported on its
  // own.
  RunUntil([] { return !AdResult::instance().connecting(); });
  view->OnClickBanner();
  RunUntil([] { return !AdResult::instance().connecting(); });
  RunSeconds(0.2);
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/app"});
  engine::Device::SetUrlOpener(nullptr);
  EXPECT_GE(Requests("/index.php/exec_ad_result"), 2u);  // the load and the click

  // One entry only: the next reload finds the same image and reports nothing.
  const std::size_t uploads = Requests("/index.php/exec_ad_result");
  manager.Reload();
  // Gives an unwanted upload time to reach the server; comparing the counts straight after the
  // reload would prove nothing.
  RunSeconds(0.5);
  EXPECT_EQ(Requests("/index.php/exec_ad_result"), uploads);
}

// A later run shows the image from the device's cache without fetching it again; a damaged
// cache file is fetched anew.
TEST_F(KestrelBannerTest, TheImageIsFetchedOnceAndLaterServedFromTheDevicesCache) {
  const std::string png = PngBytes(320, 50);
  replies_["/promo.png"] = [png] { return Reply{200, png}; };
  const std::string url = server_->base() + "/promo.png";
  // Acts out one run of the app: a new view, one load and its teardown. It returns true only when
  // the callback reported success and the view holds an image.
  auto load = [&] {
    AdView::ClearImageCache();  // as in a new run
    engine::Object* object = engine::Object::Create("ViewHost");
    auto* view = engine::Object::Create("AdView", object)->AddComponent<AdView>();
    view->SetPosition(Position::Bottom, 0);
    // Empty means the callback hasn't run yet, which a plain bool couldn't tell from a failed
    // load.
    std::optional<bool> loaded;
    view->LoadAd(url, "", [&](bool ok) { loaded = ok; });
    EXPECT_TRUE(RunUntil([&] { return loaded.has_value(); }));
    const bool shown = loaded.value_or(false) && view->bannerImage() != nullptr;
    engine::Object::Destroy(object);
    return shown;
  };
  EXPECT_TRUE(load());
  EXPECT_EQ(Requests("/promo.png"), 1u);
  EXPECT_TRUE(load());
  EXPECT_EQ(Requests("/promo.png"), 1u);
  // Overwrites the stored image under the name the cache derives from the URL. The text can't be
  // decoded as a PNG, so the next load has to go back to the server and the request count rises
  // from 1 to 2.
  engine::DataFolder::WriteText(engine::AssetBundleCache::FileName(url, 0) + ".png", "damaged");
  EXPECT_TRUE(load());
  EXPECT_EQ(Requests("/promo.png"), 2u);
}

TEST_F(KestrelBannerTest, ANonPngImageFailsTheLoad) {
  // The status is 200, so only the content of the body can make this load fail.
  replies_["/promo.png"] = [] { return Reply{200, "GIF89a-not-a-png"}; };
  AdView::ClearImageCache();
  engine::Object* object = engine::Object::Create("ViewHost");
  auto* view = engine::Object::Create("AdView", object)->AddComponent<AdView>();
  view->SetPosition(Position::Bottom, 0);
  std::optional<bool> loaded;
  view->LoadAd(server_->base() + "/promo.png", "", [&](bool ok) { loaded = ok; });
  ASSERT_TRUE(RunUntil([&] { return loaded.has_value(); }));
  EXPECT_FALSE(*loaded);
  // A failed load must not leave its URL behind as the last banner shown.
  EXPECT_EQ(view->bannerUrlLast, "");
  EXPECT_FALSE(AdView::IsOpenableLink("javascript:alert(1)"));
}

}  // namespace
}  // namespace kestrel::ad

namespace kestrel::ad {
namespace {

class NendParamsTest : public testing::AdFixture {};

TEST_F(NendParamsTest, TheParameterTextNamesTheCallbackObjectAndGravity) {
  auto* params = engine::Object::Create("NendAdBanner3.5")->AddComponent<NendAdBannerParams>();
  params->apiKey = "K";
  params->spotID = 12345;
  params->position = Position::Top;
  // The object's name leads the text, followed by the key and the spot. The 34 is the gravity of
  // Position::Top from the table in the first test. The remaining values are fields this test
  // leaves at their defaults, so changing a default breaks this string.
  EXPECT_EQ(params->MakeParams(), "NendAdBanner3.5:K:12345:true:0:34:0:0:0:0:0:0:0:0");
}

}  // namespace
}  // namespace kestrel::ad
