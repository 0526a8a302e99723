/*
 * Sends requests through the connector to a loopback server while game time advances frame by
 * frame. Tests set reply_, start a request, let driver_ run frames until the returned task ends,
 * and then read what the callbacks stored in outcomes_ and received_. Time limits are checked in
 * virtual seconds, so a stall of half a minute passes quickly in real time.
 */
#include <gtest/gtest.h>

#include "CannedHttpServer.h"
#include "ClientReset.h"
#include "FrameDriver.h"
#include "server/HttpConnector.h"

namespace daifugo {
namespace {

using Reply = testing::CannedHttpServer::Reply;

class HttpConnectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = std::make_unique<testing::CannedHttpServer>(
        [this](const std::string&, const std::string&) { return reply_; });
    testing::ResetClientState(server_->base(), "device-under-test");
  }

  engine::Task Post(const std::string& path) {
    return connector_.ConnectPost(
        server_->base() + path, "",
        [this](const engine::http::HttpRequest& www) { received_ = www.bytes(); },
        [this](bool ok) {
          outcomes_.push_back(ok);
          finishedAt_ = driver_.now();
        });
  }

  // The server's handler reads this through the captured this. Members are destroyed in reverse
  // order, so declaring it before server_ keeps it alive for as long as the server.
  Reply reply_;
  std::unique_ptr<testing::CannedHttpServer> server_;
  testing::FrameDriver driver_;
  HttpConnector& connector_ = driver_.Add<HttpConnector>();
  std::vector<bool> outcomes_;
  std::string received_;
  // Virtual time at which the finish callback ran; it stays -1 if that callback was not reached.
  double finishedAt_ = -1;
};

TEST_F(HttpConnectorTest, PostsWithUserAgentAndReadsTheAnswer) {
  reply_.body = "answer";
  testing::EditDevice([](ClientDevice& d) {
    d.operatingSystem = "Android OS 13";
    d.deviceModel = "Pixel";
    d.appVersion = "1.2.3";
  });
  EXPECT_EQ(HttpConnector::UserAgent(), "Android OS 13; Pixel; 1.2.3");
  // The explicit length of 8 keeps the zero byte and what follows it (3 + 1 + 4); a plain literal
  // would end at "raw".
  const engine::Task task = connector_.ConnectPost(
      server_->base() + "/x", std::string("raw\0body", 8),
      [this](const engine::http::HttpRequest& www) { received_ = www.bytes(); },
      [this](bool ok) { outcomes_.push_back(ok); });
  ASSERT_TRUE(driver_.Finish(task));
  EXPECT_EQ(outcomes_, std::vector<bool>{true});
  EXPECT_EQ(received_, "answer");
  EXPECT_EQ(server_->bodies().at(0), std::string("raw\0body", 8));
  EXPECT_FALSE(connector_.isConnecting());
}

TEST_F(HttpConnectorTest, StalledDownloadIsAbortedBetween30And60Seconds) {
  reply_.body = std::string(200, 'x');
  reply_.holdAfterBytes = 50;
  const double start = driver_.now();
  ASSERT_TRUE(driver_.Finish(Post("/stall"), 4000));
  EXPECT_EQ(outcomes_, std::vector<bool>{false});
  EXPECT_GE(finishedAt_ - start, 30.0);
  // Game time moves in whole frames, so the abort can come slightly after the limit; two frame
  // periods allow for that.
  EXPECT_LE(finishedAt_ - start, 60.0 + 2 * driver_.framePeriod());
}

TEST_F(HttpConnectorTest, SlowSteadyDownloadLongerThanAMinuteCompletes) {
  reply_.body = std::string(120, 'y');
  // At 10 ms a byte, 120 bytes take about 1.2 s of real time. With about 2 ms of pause per frame
  // that is up to 600 frames, or some 300 s of game time, well past the minute.
  reply_.byteDelay = std::chrono::milliseconds(10);
  driver_.app().SetTargetFrameRate(2);  // half a second of game time per frame
  driver_.realPause = std::chrono::microseconds(2000);
  ASSERT_TRUE(driver_.Finish(Post("/slow"), 20000));
  EXPECT_EQ(outcomes_, std::vector<bool>{true});
  EXPECT_EQ(received_.size(), 120u);
  EXPECT_GT(driver_.now(), 60.0);
}

TEST_F(HttpConnectorTest, SecondConnectIsNotCreatedBeforeTheFirstEnded) {
  reply_.body = "z";
  std::vector<std::string> events;
  auto create = [this, &events](const char* name) {
    return [this, &events, name] {
      events.push_back(std::string("create ") + name);
      return engine::http::HttpClient::Instance().Post(server_->base(), "", {});
    };
  };
  const engine::Task first =
      connector_.Connect(create("1"), nullptr, [&](bool) { events.push_back("finish 1"); });
  const engine::Task second =
      connector_.Connect(create("2"), nullptr, [&](bool) { events.push_back("finish 2"); });
  // No frame has run yet: the first request is created inside Connect itself, while the second
  // waits.
  EXPECT_EQ(events, std::vector<std::string>{"create 1"});
  ASSERT_TRUE(driver_.Finish(second));
  EXPECT_EQ(events, (std::vector<std::string>{"create 1", "finish 1", "create 2", "finish 2"}));
}

TEST_F(HttpConnectorTest, ReaderErrorFinishesFalseThenLeavesTheTask) {
  reply_.body = "z";
  bool finishedBeforeRaise = false;
  engine::Task task;
  task = connector_.ConnectPost(
      server_->base(), "",
      [](const engine::http::HttpRequest&) { throw std::runtime_error("reader broke"); },
      [&](bool ok) {
        outcomes_.push_back(ok);
        finishedBeforeRaise = !task.isDone();
      });
  ASSERT_TRUE(driver_.Finish(task));
  EXPECT_EQ(outcomes_, std::vector<bool>{false});
  EXPECT_TRUE(finishedBeforeRaise);
  // Finish rethrows the task's error and keeps its message here, which shows that the exception
  // outlived the finish callback.
  EXPECT_EQ(driver_.raised, std::vector<std::string>{"reader broke"});
  EXPECT_FALSE(connector_.isConnecting());
}

TEST_F(HttpConnectorTest, UnreachableHostFinishesFalse) {
  // Copied first, because the address can no longer be asked for once the server is gone.
  const std::string base = server_->base();
  server_.reset();  // nothing listens there any more
  const engine::Task task = connector_.ConnectPost(
      base, "", [](const engine::http::HttpRequest&) { FAIL() << "reader must not run"; },
      [this](bool ok) { outcomes_.push_back(ok); });
  ASSERT_TRUE(driver_.Finish(task));
  EXPECT_EQ(outcomes_, std::vector<bool>{false});
}

}  // namespace
}  // namespace daifugo
