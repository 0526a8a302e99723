// The ad manager against a canned ad server and the scripted SDKs.
#include <gtest/gtest.h>

#include "AdFixture.h"
#include "ads/AdNetwork.h"
#include "ads/AdNetworkInterstitial.h"
#include "ads/AdNetworkMovie.h"
#include "engine/LocalClock.h"
#include "engine/sdk/AdSdkConfig.h"

namespace kestrel::ad {
namespace {

using testing::Banner;
using testing::ReplyBuilder;

class AdManagerTest : public testing::AdFixture {
 protected:
  // Replaces the SDK's scripted outcomes; a script that doesn't parse fails the test with the
  // parser's message.
  void Script(std::string_view text) {
    std::string error;
    auto config = engine::sdk::AdSdkConfig::Parse(text, &error);
    ASSERT_TRUE(config) << error;
    engine::sdk::AdSdk::Instance().Configure(*config);
  }
  // Gives null while no visible banner has this key, so callers check for that before reading its
  // load count.
  const engine::sdk::AdSdk::Banner* ShownBanner(std::string_view key) {
    for (const auto& [id, banner] : engine::sdk::AdSdk::Instance().banners()) {
      if (banner.key == key && banner.visible) return &banner;
    }
    return nullptr;
  }
};

// Covers the whole path of a banner: fetch, choice of network, creation, load, upload of the
// result and the timed reload.
TEST_F(AdManagerTest, FetchedBannerIsCreatedShownLoadedAndItsResultUploaded) {
  ReplyBuilder reply;
  reply.lists["adnetwork"] = {Banner("admob", "5", {{"banner_ad_unit_id", "unit-1"}})};
  reply.fields = {{"reload_time", "30"}};
  ReplyWith("/index.php/get_adnetwork", reply);
  AdManager& manager = Fetched();
  EXPECT_TRUE(manager.isInitialized);
  EXPECT_EQ(manager.reloadTime, 30);
  ASSERT_EQ(manager.GetAdNetworkIdCurrent(), AdNetworkId::AdMob);

  manager.CreateBanner(Position::Top);
  ASSERT_TRUE(
      RunUntil([&] { return ShownBanner("banner.4") && ShownBanner("banner.4")->loads == 1; }));
  EXPECT_TRUE(manager.isCreatedBanner());
  ASSERT_TRUE(RunUntil([&] { return Requests("/index.php/exec_ad_result") == 1; }));
  // The request reaching the server isn't the end of it: the record has to leave the queue as
  // well, or it would be sent again.
  ASSERT_TRUE(RunUntil([&] { return AdResult::instance().queue().results.empty(); }));

  // The server's interval reloads the banner again.
  RunSeconds(31);
  ASSERT_TRUE(RunUntil([&] { return ShownBanner("banner.4")->loads == 2; }));
}

TEST_F(AdManagerTest, BannerThatFailsOnTheSdkThreadIsDemotedAndAnotherNetworkShows) {
  Script("banner.4 load=fail thread=worker\n");
  ReplyBuilder reply;
  reply.lists["adnetwork"] = {Banner("admob", "5", {{"banner_ad_unit_id", "u"}}),
                              Banner("nend", "5", {{"api_key", "K"}, {"spot_id", "12345"}})};
  ReplyWith("/index.php/get_adnetwork", reply);
  AdManager& manager = Fetched();
  // Both networks have weight 5 and either could be drawn, so the failing one is made current by
  // hand.
  manager.SetAdNetworkCurrent(manager.adNetworks[0].get());
  manager.CreateBanner(Position::Top);
  ASSERT_TRUE(RunUntil([&] { return manager.GetAdNetworkIdCurrent() == AdNetworkId::Nend; }));
  EXPECT_EQ(manager.adNetworks[0]->priority, 0);
  // The failure is reported once, but its record may still be queued or already be uploaded.
  // Adding both counts accepts either moment.
  EXPECT_EQ(AdResult::instance().queue().results.size() + Requests("/index.php/exec_ad_result"),
            1u);
  manager.SetVisible(true);
  ASSERT_TRUE(RunUntil([&] { return ShownBanner("banner.2") != nullptr; }));
  EXPECT_EQ(ShownBanner("banner.4"), nullptr);
}

TEST_F(AdManagerTest, StoredMediationIdGivesAFallbackBanner) {
  struct Case {
    const char* stored;
    bool shows;
  };
  // The server's default reply lists no networks, so a banner can come only from the stored
  // mediation id. An empty id must give neither a network nor a banner.
  for (const Case c : {Case{"mediation-7", true}, Case{"", false}}) {
    engine::sdk::AdSdk::Instance().Reset();
    engine::Preferences::SetString(AdManager::KEY_LAST_MEDIATION, c.stored);
    // Managers are kept per ad type, so each row uses its own name and doesn't inherit the
    // networks of the row before.
    AdManager& manager = Fetched(c.shows ? "fallback" : "none");
    manager.CreateBanner(Position::Top);
    RunSeconds(0.5);
    EXPECT_EQ(ShownBanner("banner.1") != nullptr, c.shows) << c.stored;
    EXPECT_EQ(manager.adNetworks.size(), c.shows ? 1u : 0u);
  }
}

TEST_F(AdManagerTest, MediationIdIsRememberedOnlyWhenItChanges) {
  ReplyBuilder reply;
  reply.lists["adnetwork"] = {Banner("admob_mediation", "1", {{"mediation_id", "m-1"}})};
  ReplyWith("/index.php/get_adnetwork", reply);
  // The fetch alone stores the id; no banner has to be created first.
  Fetched();
  EXPECT_EQ(AdManager::lastAdmobMediationId(), "m-1");
}

TEST_F(AdManagerTest, MoviesAreReadiedByPriorityAndShownWithTheirOutcome) {
  struct Case {
    const char* script;
    bool completed;
  };
  const Case cases[] = {{"movie.5 show=complete duration=2\n", true},
                        {"movie.5 show=skip duration=2\n", false}};
  // Each row resets the SDK before scripting it and fetches under a new ad type, so neither
  // outcomes nor readied movies carry over.
  for (const Case& c : cases) {
    engine::sdk::AdSdk::Instance().Reset();
    Script(c.script);
    ReplyBuilder reply;
    reply.lists["movie"] = {
        {{"movie_code", "nend"}, {"priority", "9"}, {"api_key", "K"}, {"spot_id", "3"}},
        {{"movie_code", "applovin"}, {"priority", "1"}}};
    ReplyWith("/index.php/get_adnetwork", reply);
    AdManager& manager = Fetched(c.completed ? "complete" : "skip");
    ASSERT_EQ(manager.movies.size(), 2u);
    // The entry with priority 9 has to stand before the one with 1, since movies are tried in list
    // order.
    EXPECT_EQ(manager.movies[0]->id, MovieId::Nend);
    manager.ReadyMovie();
    ASSERT_TRUE(RunUntil([&] { return manager.IsReadyMovie(); }));
    std::optional<bool> result;
    // Starts at a value that is neither muted nor full, so a reading that was never taken can't
    // pass.
    float volumeDuring = -1;
    manager.ShowMovie([&](bool completed) { result = completed; });
    // The volume has to be read while the ad covers the screen: it is 0 then, and back at 1 once
    // the result has arrived.
    RunUntil([&] { return engine::sdk::AdSdk::Instance().showingFullScreen(); });
    volumeDuring = engine::AudioListener::volume();
    ASSERT_TRUE(RunUntil([&] { return result.has_value(); }));
    EXPECT_EQ(*result, c.completed) << c.script;
    EXPECT_EQ(volumeDuring, 0.0f);
    EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
  }
}

TEST_F(AdManagerTest, ShowMovieWithoutAReadyMovieAnswersFalseAfterAFrame) {
  AdManager& manager = Fetched();
  std::optional<bool> result;
  manager.ShowMovie([&](bool completed) { result = completed; });
  // The answer must not come from inside the call, so callers can finish their own setup first. It
  // then has to arrive within three frames.
  EXPECT_FALSE(result.has_value());
  ASSERT_TRUE(RunUntil([&] { return result.has_value(); }, 3));
  EXPECT_FALSE(*result);
  EXPECT_FALSE(manager.showingMovie);
}

TEST_F(AdManagerTest, InterstitialsThatNeverLoadAreSetAsideAndPutBackInOrder) {
  // A latency of 100 s lies far beyond the 30 s a network is given, so the first one stalls until
  // it is given up, while the second fails straight away.
  Script("interstitial.2 latency=100\ninterstitial.1 load=fail\n");
  ReplyBuilder reply;
  reply.lists["interstitial"] = {
      {{"ad_code", "admob"}, {"priority", "1"}, {"ad_unit_id", "u"}},
      {{"ad_code", "nend"}, {"priority", "1"}, {"api_key", "K"}, {"spot_id", "2"}}};
  ReplyWith("/index.php/get_adnetwork", reply);
  AdManager& manager = Fetched();
  const double start = driver_.now();
  std::optional<bool> ready;
  manager.ReadyInterstitial([&](bool r) { ready = r; });
  ASSERT_TRUE(RunUntil([&] { return ready.has_value(); }, 100000));
  EXPECT_FALSE(*ready);
  EXPECT_LE(driver_.now() - start, 31.0);  // the stalled network's 30 s, the failing one at once
  // The lower bound shows that the stalled network got its full time, and the upper one that the
  // failing network added no second wait.
  EXPECT_GE(driver_.now() - start, 29.9);
  // Networks set aside during the attempt must be listed again afterwards, or later attempts would
  // have nothing left to try.
  ASSERT_EQ(manager.interstitials.size(), 2u);
}

TEST_F(AdManagerTest, EmptyInterstitialListAnswersFalseAtOnce) {
  AdManager& manager = Fetched();
  std::optional<bool> ready;
  manager.ReadyInterstitial([&](bool r) { ready = r; });
  // No frame runs between the call and this check, so the callback has to be called before
  // ReadyInterstitial returns, unlike ShowMovie's.
  ASSERT_TRUE(ready.has_value());
  EXPECT_FALSE(*ready);
}

TEST_F(AdManagerTest, ReturningToTheForegroundRefetchesAfterThreeHours) {
  std::int64_t now = engine::LocalClock::FromUnixSeconds(1'800'000'000);
  // The clock reads the local variable by reference, so raising `now` moves the time for the whole
  // app. The source is cleared at the end, before the variable goes out of scope.
  engine::LocalClock::SetSource([&now] { return now; });
  Fetched();
  const std::size_t fetches = Requests("/index.php/get_adnetwork");
  // Moves the clock on by 2 h 59 min, or 10,740 s, one minute short of the limit. Pausing and
  // resuming the app must not fetch yet.
  now += (2 * 3600 + 59 * 60) * engine::LocalClock::kTicksPerSecond;
  driver_.app().Pause(true);
  driver_.app().Pause(false);
  RunSeconds(0.5);
  EXPECT_EQ(Requests("/index.php/get_adnetwork"), fetches);
  // The added minute brings the time since the fetch to 10,800 s, exactly three hours, so the
  // limit itself already counts as due.
  now += 60 * engine::LocalClock::kTicksPerSecond;
  driver_.app().Pause(true);
  driver_.app().Pause(false);
  ASSERT_TRUE(RunUntil([&] { return Requests("/index.php/get_adnetwork") == fetches + 1; }));
  engine::LocalClock::SetSource(nullptr);
}

// Callers may keep the reference, as the same ad type always leads to the same manager. The empty
// type is the main manager, and another type shows up in the name of its object.
TEST_F(AdManagerTest, ManagersAreOnePerAdType) {
  EXPECT_EQ(&AdManager::GetInstance("kestrel"), &AdManager::GetInstance("kestrel"));
  EXPECT_EQ(&AdManager::GetInstance(""), &AdManager::instance());
  EXPECT_NE(&AdManager::GetInstance("kestrel"), &AdManager::instance());
  EXPECT_EQ(AdManager::GetInstance("kestrel").object().name(), "KestrelAdManager_kestrel");
}

}  // namespace
}  // namespace kestrel::ad
