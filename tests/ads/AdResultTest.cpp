// The result recorder: its modes, batches and the uploads' effect on the queue file.
#include <gtest/gtest.h>

#include "AdFixture.h"
#include "engine/DataFolder.h"

namespace kestrel::ad {
namespace {

using testing::ReplyBuilder;

class AdResultTest : public testing::AdFixture {
 protected:
  // Reads the queue back from disk, independently of the recorder's copy in memory. A missing file
  // and one that cannot be parsed both come back as an empty queue, so an empty result does not
  // tell which it was.
  AdResultQueue Stored() {
    auto bytes = engine::DataFolder::Read(AdResult::kFileName);
    return bytes ? AdResultQueue::Read(*bytes).value_or(AdResultQueue{}) : AdResultQueue{};
  }
};

// The first mode uploads after a single result. In InBoot mode 99 results stay queued and the
// hundredth starts one upload carrying the batch.
TEST_F(AdResultTest, EveryTimeUploadsEachResultAndInBootWaitsForABatch) {
  AdResult& recorder = AdResult::instance();
  recorder.AddResult(ResultType::Success, AdNetworkId::AdMob);
  // Waits for the connection to end as well as for the queue to empty, so the mode is not changed
  // in the middle of an upload.
  ASSERT_TRUE(RunUntil([&] { return recorder.queue().results.empty() && !recorder.connecting(); }));
  EXPECT_EQ(Requests("/index.php/exec_ad_result"), 1u);

  recorder.SetResultSendMode(ResultSendMode::InBoot);
  for (int i = 0; i < 99; ++i)
    recorder.AddResultInterstitial(ResultType::Failed, InterstitialId::Nend);
  // Gives an upload that should not happen time to reach the server before the requests are
  // counted.
  RunSeconds(0.2);
  EXPECT_EQ(Requests("/index.php/exec_ad_result_interstitial"), 0u);
  // The results are already on disk although nothing was sent.
  EXPECT_EQ(Stored().resultsInterstitial.size(), 99u);
  recorder.AddResultInterstitial(ResultType::Failed, InterstitialId::Nend);
  ASSERT_TRUE(RunUntil([&] { return recorder.queue().resultsInterstitial.empty(); }));
  EXPECT_EQ(Requests("/index.php/exec_ad_result_interstitial"), 1u);
}

// The banner upload is answered, the movie upload gets a 500, and both results must remain: a kind
// is not dropped from the queue until the whole run has succeeded.
TEST_F(AdResultTest, AFailedUploadKeepsEveryKindQueued) {
  replies_["/index.php/exec_ad_result_movie"] = [] { return Reply{500, ""}; };
  AdResult& recorder = AdResult::instance();
  // Keeps AddResult from uploading by itself, so that both results go out in the one SendResult
  // run.
  recorder.SetResultSendMode(ResultSendMode::InBoot);
  recorder.AddResult(ResultType::Click, AdNetworkId::Nend);
  recorder.AddResult(ResultTypeMovie::Failed, MovieId::Nend);
  recorder.SendResult();
  ASSERT_TRUE(RunUntil(
      [&] { return Requests("/index.php/exec_ad_result_movie") == 1 && !recorder.connecting(); }));
  EXPECT_EQ(Requests("/index.php/exec_ad_result"), 1u);
  EXPECT_EQ(recorder.queue().results.size(), 1u);
  EXPECT_EQ(recorder.queue().resultsMovie.size(), 1u);
}

// The mode arrives in the reply to an ordinary upload: "2" is read as Stop.
TEST_F(AdResultTest, AReplyThatStopsCollectionStopsRecording) {
  ReplyBuilder stop;
  stop.fields = {{"result_send_mode", "2"}};
  ReplyWith("/index.php/exec_ad_result", stop);
  AdResult& recorder = AdResult::instance();
  recorder.AddResult(ResultType::Success, AdNetworkId::AdMob);
  ASSERT_TRUE(RunUntil([&] { return recorder.queue().resultSendMode == ResultSendMode::Stop; }));
  // The new mode can be visible before the upload has finished, so the run is allowed to end
  // before the next result is added.
  RunUntil([&] { return !recorder.connecting(); });
  recorder.AddResult(ResultType::Success, AdNetworkId::AdMob);
  EXPECT_TRUE(recorder.queue().results.empty());
  // Stop is also written to the file, not just held in memory.
  EXPECT_EQ(Stored().resultSendMode, ResultSendMode::Stop);
}

// The empty file has to be in place before the recorder is reached, and it is deleted, not merely
// ignored.
TEST_F(AdResultTest, ADamagedQueueFileIsDiscarded) {
  engine::DataFolder::Write(AdResult::kFileName, {});
  AdResult& recorder = AdResult::instance();
  EXPECT_TRUE(recorder.queue().results.empty());
  EXPECT_FALSE(engine::DataFolder::Exists(AdResult::kFileName));
}

TEST_F(AdResultTest, AnalyticsEventsNameTheResultAndNetwork) {
  AdResult& recorder = AdResult::instance();
  recorder.SetEnableAnalytics(true);
  recorder.AddResult(ResultTypeMovie::Show, MovieId::AppLovin);
  recorder.AddResult(ResultType::Click, AdNetworkId::AdMobMediation);
  // No frames are run before this, so the events must be written during AddResult itself.
  const auto log = engine::DataFolder::ReadText("analytics.jsonl");
  ASSERT_TRUE(log);
  // The network is the enum's name in lower case: AdMobMediation gives "admobmediation", not the
  // server's code "admob_mediation".
  EXPECT_NE(log->find("{\"event\":\"movie_show\",\"params\":{\"movie_network\":\"applovin\"}}"),
            std::string::npos);
  EXPECT_NE(
      log->find("{\"event\":\"banner_click\",\"params\":{\"ad_network\":\"admobmediation\"}}"),
      std::string::npos);
}

}  // namespace
}  // namespace kestrel::ad
