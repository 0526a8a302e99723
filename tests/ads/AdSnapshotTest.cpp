// Pictures of the ads over a table-like screen: the stand-in SDK's top banner with the
// in-house banner at the bottom, and a rewarded movie playing.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "GoldenImage.h"
#include "ads/AdView.h"
#include "engine/http/HttpClient.h"
#include "engine/http/HttpEngineBinding.h"
#include "engine/render/FontLibrary.h"
#include "engine/sdk/AdSdk.h"
#include "engine/ui/Sprite.h"
#include "foundation/UiFixture.h"
#include "foundation/ui/UiBuild.h"
#include "server/CannedHttpServer.h"

namespace kestrel::ad {
namespace {

const std::string kGoldenDir = std::string(DAIFUGO_SOURCE_DIR) + "/tests/ads/golden/";

// Opened as binary so that the image bytes arrive unchanged. A file that cannot be opened gives an
// empty string and no error, so the fault would only show up later, when the image is loaded.
std::string PromoPng() {
  std::ifstream in(std::string(DAIFUGO_BINARY_DIR) + "/assets/promo/promo_mahjong.png",
                   std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class AdSnapshotTest : public daifugo::testing::UiFixture {
 protected:
  // The server ignores the path and the body and answers each request with the same image. The SDK
  // is a shared instance, so it is reset here and again in the destructor to keep banners and
  // movies from leaking into another test's picture.
  AdSnapshotTest()
      : http_(*app, engine::http::HttpClient::Instance()),
        server_([](const std::string&, const std::string&) {
          return daifugo::testing::CannedHttpServer::Reply{200, PromoPng()};
        }) {
    engine::sdk::AdSdk::Instance().Reset();
    daifugo::uibuild::SpriteChild(*uiRootObject, "Felt", "table", "table_bg", 640, 1136, 0)
        ->SetColor(engine::Color::FromBytes(40, 120, 72));
    daifugo::uibuild::LabelChild(*uiRootObject, "Title", "大富豪", 48, 400, 80, 1, 0, 300);
  }
  ~AdSnapshotTest() override { engine::sdk::AdSdk::Instance().Reset(); }

  // Sleeps briefly in real time after each frame, because the HTTP exchange does not advance with
  // the frames alone.
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  engine::http::HttpEngineBinding http_;
  daifugo::testing::CannedHttpServer server_;
};

TEST_F(AdSnapshotTest, TopBannerAndInHouseBanner) {
  // The title is Japanese text, so without a font for it the picture could not match the golden
  // one.
  if (!engine::FontLibrary::Shared().Get(30)) GTEST_SKIP() << "no CJK font";
  engine::sdk::AdSdk& sdk = engine::sdk::AdSdk::Instance();
  const int banner = sdk.CreateBanner("banner.4", "AdMob", {640.0f, 100.0f}, 0);
  sdk.LoadBanner(banner, [](bool) {});
  auto* view = engine::Object::Create("AdView")->AddComponent<AdView>();
  view->SetPosition(Position::Bottom, 0);
  view->visible = true;
  // Captured by reference in the callback below. A failed load leaves it false, so the wait runs
  // to its limit and the assertion reports it.
  bool loaded = false;
  view->LoadAd(server_.base() + "/promo/promo_mahjong.png", "https://example.org",
               [&](bool ok) { loaded = ok; });
  // Allows up to 500 frames, at least one second with the 2 ms sleeps, and stops as soon as the
  // image is there.
  for (int i = 0; i < 500 && !loaded; ++i) Run(1);
  ASSERT_TRUE(loaded);
  // Draws a few more frames so that the newly loaded image is in the picture before it is
  // compared.
  Run(2);
  daifugo::testing::ExpectLikeGolden(display.frame(), kGoldenDir, "ads_banners.png");
}

TEST_F(AdSnapshotTest, RewardedMoviePlaying) {
  if (!engine::FontLibrary::Shared().Get(30)) GTEST_SKIP() << "no CJK font";
  engine::sdk::AdSdk& sdk = engine::sdk::AdSdk::Instance();
  // Marks the movie as loaded directly, so the test needs no loading step before showing it.
  sdk.MarkLoaded("movie.5");
  sdk.ShowFullScreen("movie.5", "nend rewarded video", [](engine::sdk::AdSdk::FullScreenEnd) {});
  // The countdown is part of the picture, so the number of frames must stay in step with the
  // golden image.
  Run(31);  // one second in: four left of the five before the reward
  daifugo::testing::ExpectLikeGolden(display.frame(), kGoldenDir, "ads_movie.png");
}

}  // namespace
}  // namespace kestrel::ad
