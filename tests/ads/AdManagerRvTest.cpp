// The game-side facade: the ad switch, the delayed show, the movie button's visibility.
#include <gtest/gtest.h>

#include "AdFixture.h"
#include "ads/AdManagerRv.h"
#include "ads/ButtonAdMovie.h"
#include "foundation/storage/Config.h"
#include "server/Life.h"
#include "server/ServerSwitch.h"

namespace kestrel::ad {
namespace {

using daifugo::AdManagerRv;
using testing::Banner;
using testing::ReplyBuilder;

// Serves a single AdMob banner and starts each test with ads switched on. The switch lives in a
// process-wide Config, so TearDown turns it on again after tests that switch it off.
class AdManagerRvTest : public testing::AdFixture {
 protected:
  void SetUp() override {
    AdFixture::SetUp();
    ReplyBuilder reply;
    reply.lists["adnetwork"] = {Banner("admob", "5", {{"banner_ad_unit_id", "unit-1"}})};
    ReplyWith("/index.php/get_adnetwork", reply);
    daifugo::Config::instance().banner = true;
  }
  void TearDown() override {
    daifugo::Config::instance().banner = true;
    AdFixture::TearDown();
  }
  // The reply offers only AdMob, whose banner the SDK lists under "banner.4".
  bool TopBannerShown() {
    for (const auto& [id, banner] : engine::sdk::AdSdk::Instance().banners()) {
      if (banner.key == "banner.4" && banner.visible) return true;
    }
    return false;
  }
};

TEST_F(AdManagerRvTest, WithAdsOffNothingIsFetchedUntilTheUserSwitchesThemOn) {
  daifugo::Config::instance().banner = false;
  AdManagerRv& ads = *AdManagerRv::instance();
  const engine::Task init = ads.Init();
  ASSERT_TRUE(driver_.Finish(init));
  // Init has to finish even with ads off, but without a request and without counting as
  // initialised.
  EXPECT_EQ(Requests("/index.php/get_adnetwork"), 0u);
  EXPECT_FALSE(ads.initialized);

  daifugo::Config::instance().banner = true;
  ads.CreateBanner();  // the options screen: the start's fetches first, then the banner
  ads.SetVisible(true);
  ASSERT_TRUE(RunUntil([&] { return TopBannerShown(); }));
  EXPECT_TRUE(RunUntil([&] { return Requests("/index.php/get_adnetwork") == 2; }));
  daifugo::Config::instance().banner = false;
  // Asking for the banner while the switch is off must not show it.
  ads.SetVisible(true);
  RunSeconds(0.2);
  EXPECT_FALSE(TopBannerShown());
}

TEST_F(AdManagerRvTest, ChatLinesKeepTheBannerHiddenUntilTenSecondsAfterTheLast) {
  AdManagerRv& ads = *AdManagerRv::instance();
  const engine::Task init = ads.Init();
  ASSERT_TRUE(driver_.Finish(init));
  ASSERT_TRUE(RunUntil([&] { return TopBannerShown(); }));
  // The lines come 5 s apart, so the banner stays hidden for 20 s in all. A timer that wasn't
  // restarted by each line would show it during the third.
  for (int line = 0; line < 4; ++line) {
    ads.SetVisibleDelay();
    RunSeconds(0.1);
    EXPECT_FALSE(TopBannerShown()) << line;
    RunSeconds(4.9);
    EXPECT_FALSE(TopBannerShown()) << line;
  }
  // Together with the loop's last 5 s this makes 10.5 s since the final line, just past the delay.
  RunSeconds(5.5);
  EXPECT_TRUE(TopBannerShown());
  ads.SetVisibleDelay();
  ads.SetVisible(false);  // a chat window opens: no delayed show stays pending
  RunSeconds(11);
  EXPECT_FALSE(TopBannerShown());
}

TEST_F(AdManagerRvTest, MovieButtonShowsWhileHeartsStayBelowFivePlusTheCap) {
  struct Case {
    const char* cap;  // nullptr: no switch
    int hearts;
    bool shown;
  };
  // With a cap of 3 the limit is 5 + 3 = 8, so 7 hearts show the button and 8 hide it. A missing
  // cap or one that is no number sets no limit, so even 50 hearts show it.
  const Case cases[] = {{"3", 7, true}, {"3", 8, false}, {nullptr, 50, true}, {"x", 50, true}};
  for (const Case& c : cases) {
    daifugo::MessagePackData system;
    daifugo::MessagePackData switches;
    if (c.cap != nullptr) switches.Set("movie_cap_heart", c.cap);
    system.Set("switch", switches);
    daifugo::ServerSwitch::instance().ParseResponseSwitch(system);
    daifugo::Life::instance().num = c.hearts;
    EXPECT_EQ(daifugo::ButtonAdMovie::IsDispButton(), c.shown)
        << (c.cap ? c.cap : "none") << " " << c.hearts;
  }
  // The last row would still show the button, so only the ad switch can hide it here.
  daifugo::Config::instance().banner = false;
  EXPECT_FALSE(daifugo::ButtonAdMovie::IsDispButton());
}

}  // namespace
}  // namespace kestrel::ad
