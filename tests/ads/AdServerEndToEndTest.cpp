// The ad layer against the real daifugo-adserver: both ad types, the stored results, the
// promo banner, the test switches and a server that is down.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "AdFixture.h"
#include "ads/AdNetwork.h"
#include "ads/AdPluginKestrel.h"
#include "gameserver/GameServerProcess.h"

namespace kestrel::ad {
namespace {

using daifugo::testing::ServerProcess;

class AdServerEndToEndTest : public testing::AdFixture {
 protected:
  std::unique_ptr<ServerProcess> Start(std::vector<std::string> extra = {}) {
    std::vector<std::string> args{
        "--host", "127.0.0.1", "--port",      "0",
        "--db",   Db(),        "--promo-dir", std::string(DAIFUGO_BINARY_DIR) + "/assets/promo"};
    args.insert(args.end(), extra.begin(), extra.end());
    auto server = std::make_unique<ServerProcess>("daifugo-adserver", args);
    AdConfig::SetServerUrl(AdConfig::env(), server->base());
    return server;
  }
  std::string Db() const { return (folder_.path() / "ads.sqlite").string(); }
  std::int64_t Stored(const std::string& kind) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(Db().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM ad_result WHERE kind = ?", -1, &statement,
                       nullptr);
    sqlite3_bind_text(statement, 1, kind.c_str(), -1, SQLITE_TRANSIENT);
    const std::int64_t count =
        sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return count;
  }

  daifugo::testing::TempFolder folder_;
};

TEST_F(AdServerEndToEndTest, BothAdTypesAreFetchedAndResultsAreStored) {
  auto server = Start();
  AdManager& main = Fetched("");
  EXPECT_EQ(main.adNetworks.size(), 3u);
  EXPECT_EQ(main.interstitials.size(), 5u);
  EXPECT_EQ(main.movies.size(), 3u);
  EXPECT_EQ(main.reloadTime, 30);
  AdManager& kestrel = Fetched("kestrel");
  ASSERT_EQ(kestrel.adNetworks.size(), 1u);
  EXPECT_EQ(kestrel.adNetworks[0]->id, AdNetworkId::Kestrel);

  main.SetAdNetworkCurrent(main.adNetworks[0].get());  // admob
  main.CreateBanner(Position::Top);
  kestrel.CreateBanner(Position::Bottom);
  // A result recorded while an upload runs waits for the next one.
  ASSERT_TRUE(RunUntil([&] { return Stored("banner") >= 1; }));
  auto* plugin = kestrel.object().GetComponent<AdPluginKestrel>();
  ASSERT_TRUE(RunUntil([&] {
    return plugin && plugin->adView() && plugin->adView()->bannerImage() &&
           !plugin->adView()->loadingAd;
  }));
  EXPECT_NE(plugin->adView()->bannerUrlLast.find("/promo/"), std::string::npos);
}

TEST_F(AdServerEndToEndTest, InBootResultsWaitForTheNextStartAndStopSendsNone) {
  auto server = Start({"--result-send-mode", "1"});
  Fetched("");
  AdResult& recorder = AdResult::instance();
  EXPECT_EQ(recorder.queue().resultSendMode, ResultSendMode::InBoot);
  RunSeconds(0.2);  // the recorder's start-up upload has nothing to send yet
  recorder.AddResult(ResultType::Click, AdNetworkId::Nend);
  RunSeconds(0.5);
  EXPECT_EQ(Stored("banner"), 0);
  recorder.SendResult();  // what the next start does
  ASSERT_TRUE(RunUntil([&] { return Stored("banner") == 1; }));
}

TEST_F(AdServerEndToEndTest, IntegerPrioritiesAndFailingPathsReachNobody) {
  auto server = Start({"--priority-as-integer", "1", "--fail-path", "/index.php/exec_ad_result"});
  AdManager& main = Fetched("");
  EXPECT_TRUE(main.isInitialized);
  EXPECT_TRUE(main.adNetworks.empty());  // the reply fails as a whole
  AdResult& recorder = AdResult::instance();
  recorder.AddResult(ResultType::Success, AdNetworkId::AdMob);
  RunUntil([&] { return !recorder.connecting(); });
  RunSeconds(0.5);
  EXPECT_EQ(recorder.queue().results.size(), 1u);  // kept for a later run
}

TEST_F(AdServerEndToEndTest, AnAdServerThatIsDownLeavesTheQueueForLater) {
  { auto server = Start(); }  // stopped again: nothing listens on its port
  AdManager& main = Fetched("");
  EXPECT_TRUE(main.isInitialized);
  AdResult::instance().AddResult(ResultType::Failed, AdNetworkId::Nend);
  RunUntil([] { return !AdResult::instance().connecting(); });
  EXPECT_EQ(AdResult::instance().queue().results.size(), 1u);
  auto server = Start();
  AdResult::instance().SendResult();
  ASSERT_TRUE(RunUntil([&] { return Stored("banner") == 1; }));
}

TEST_F(AdServerEndToEndTest, ABatchTheServerRefusesStaysQueuedAndNothingIsStored) {
  auto server = Start();
  Fetched("");
  // An app code the server does not take: the upload is refused, not stored with a blank.
  AdConfig::Init(std::string(300, 'a'), "1.0.0");
  AdResult& recorder = AdResult::instance();
  recorder.AddResult(ResultType::Click, AdNetworkId::Nend);
  RunUntil([&] { return !recorder.connecting(); });
  RunSeconds(0.5);
  EXPECT_EQ(recorder.queue().results.size(), 1u);
  EXPECT_EQ(Stored("banner"), 0);
  AdConfig::Init("ravelin", "1.0.0");
  recorder.SendResult();
  ASSERT_TRUE(RunUntil([&] { return Stored("banner") == 1; }));
  ASSERT_TRUE(RunUntil([&] { return recorder.queue().results.empty(); }));
}

TEST_F(AdServerEndToEndTest, ResultsSentAgainAfterALaterKindFailedAreStoredOnce) {
  {
    // Banners are stored; the movie upload of the same run fails, so the run keeps both.
    auto server = Start({"--fail-path", "/index.php/exec_ad_result_movie"});
    Fetched("");
    AdResult& recorder = AdResult::instance();
    recorder.SetResultSendMode(ResultSendMode::InBoot);
    recorder.AddResult(ResultType::Success, AdNetworkId::AdMob);
    recorder.AddResult(ResultType::Click, AdNetworkId::AdMob);
    recorder.AddResult(ResultTypeMovie::Show, MovieId::AppLovin);
    recorder.SendResult();
    ASSERT_TRUE(RunUntil([&] { return Stored("banner") == 2; }));
    RunUntil([&] { return !recorder.connecting(); });
    EXPECT_EQ(recorder.queue().results.size(), 2u);
  }
  // The next run, a new result besides: each banner result is stored once.
  auto server = Start();
  AdResult& recorder = AdResult::instance();
  recorder.AddResult(ResultType::Failed, AdNetworkId::Nend);
  recorder.SendResult();
  ASSERT_TRUE(RunUntil([&] { return Stored("movie") == 1; }));
  RunUntil([&] { return !recorder.connecting(); });
  EXPECT_EQ(Stored("banner"), 3);
  EXPECT_TRUE(recorder.queue().results.empty());
  // A new process of the app goes on from the same serial numbers.
  recorder.Load();
  recorder.AddResult(ResultType::Success, AdNetworkId::Nend);
  recorder.SendResult();
  ASSERT_TRUE(RunUntil([&] { return Stored("banner") == 4; }));
}

}  // namespace
}  // namespace kestrel::ad
