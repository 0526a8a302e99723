/*
 * Runs whole requests against a canned server and checks how each kind of reply ends. A test sets
 * reply_, drives the connector's task to its end, then reads the connector's status, the callback
 * counters and the error scene. The replies show an order of precedence: the version flag is taken
 * before the error block and the clock, and the error block before the result block. Failing
 * replies end in ErrorController with a mode and a message. The last tests look instead at what
 * the server received and at two requests that overlap.
 */
#include <gtest/gtest.h>

#include "CannedHttpServer.h"
#include "ClientReset.h"
#include "FrameDriver.h"
#include "ServiceHooks.h"
#include "engine/http/HttpClient.h"
#include "server/AppServerConnector.h"
#include "server/ConnectorExecMessage.h"
#include "server/ConnectorGetStatus.h"
#include "services/ScopedService.h"

namespace daifugo {
namespace {

using engine::net::wire::GameServerDate;
using Reply = testing::CannedHttpServer::Reply;

const std::string kGeneric = "通信エラーが発生しました。\r\nアプリを終了します。";

using Blocks = std::function<void(MessagePackData&)>;

// Packs an answer with the system block that the connector requires. The server time is the
// device's own time plus clockSkew, so a zero skew passes the time check; blocks runs last to add
// further top-level entries.
std::string MakeAnswer(const Blocks& blocks = {}, int vup = 0,
                       std::chrono::seconds clockSkew = std::chrono::seconds(0)) {
  MessagePackData system;
  system.Set("vup_app", std::to_string(vup));
  system.Set("utc_date", GameServerDate::Format(DeviceClock::UtcNow() + clockSkew, true));
  MessagePackData answer;
  answer.Set("system", system);
  if (blocks) blocks(answer);
  return answer.Pack();
}

// Values are all text, so a field such as status "1" also tests that the connector reads numbers
// from strings.
MessagePackData Block(std::initializer_list<std::pair<const char*, const char*>> entries) {
  MessagePackData block;
  for (const auto& [key, value] : entries) block.Set(key, value);
  return block;
}

class AppServerConnectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The handler reads reply_ at each request, so a test can change the reply between runs and
    // keep the same server.
    server_ = std::make_unique<testing::CannedHttpServer>(
        [this](const std::string&, const std::string&) { return reply_; });
    // Comes after the server is made because it needs the server's base address. The second
    // argument is the term id that the body test reads back.
    testing::ResetClientState(server_->base(), "device-under-test");
    screens_.onClearBootCount = [this] { ++bootCountCleared_; };
    services::Services::Install(&screens_);
  }

  // Runs one request with reader and finish counters; returns once it has ended.
  void Run(const std::string& action = "get_status") {
    const engine::Task task = connector_.Connect(
        action, nullptr, [this](const MessagePackData&) { ++readerRuns_; },
        [this] { ++finishRuns_; });
    // A fatal assertion here leaves only Run; the calling test still goes on to its own checks.
    ASSERT_TRUE(driver_.Finish(task));
  }

  void ExpectExit(ErrorController::Mode mode, const std::string& message) {
    EXPECT_TRUE(ErrorController::loaded());
    EXPECT_EQ(ErrorController::mode(), mode);
    EXPECT_EQ(ErrorController::errorMessage(), message);
  }

  // Declared before server_, whose handler reads it, so the server is destroyed first.
  Reply reply_;
  std::unique_ptr<testing::CannedHttpServer> server_;
  testing::FrameDriver driver_;
  // Bound while the fixture is being built, so driver_ has to be declared above it. The connector
  // therefore exists before SetUp resets the client state.
  AppServerConnector& connector_ = driver_.Add<AppServerConnector>();
  int readerRuns_ = 0;
  int finishRuns_ = 0;
  int bootCountCleared_ = 0;
  testing::HookedScreens screens_;
  // Declared after screens_, which it refers to, so it is destroyed first.
  services::ScopedService<services::Screens> installed_{screens_};
};

TEST_F(AppServerConnectorTest, SuccessRunsReaderAndFinish) {
  reply_.body = MakeAnswer([](MessagePackData& a) {
    a.Set("result", Block({{"status", "1"}, {"text", "ok"}}));
  });
  Run();
  EXPECT_TRUE(connector_.isResultOk());
  EXPECT_EQ(connector_.resultText(), "ok");
  EXPECT_EQ(readerRuns_, 1);
  EXPECT_EQ(finishRuns_, 1);
  EXPECT_FALSE(ErrorController::loaded());
  EXPECT_TRUE(TimeChecker::instance()->result());
  EXPECT_EQ(server_->paths().back(), "/index.php/get_status");
}

// The result block is optional. Without it the status reads 0 and isResultOk is false, but the
// request still counts as done and both callbacks run.
TEST_F(AppServerConnectorTest, AnswerWithoutResultStillRunsReaderAndFinish) {
  reply_.body = MakeAnswer();
  Run();
  EXPECT_FALSE(connector_.isResultOk());
  EXPECT_EQ(connector_.resultStatus(), 0);
  EXPECT_EQ(readerRuns_, 1);
  EXPECT_EQ(finishRuns_, 1);
  EXPECT_FALSE(ErrorController::loaded());
}

// A status of 2 in the result block is left to the caller to handle; the same status in an error
// block ends on the error scene.
TEST_F(AppServerConnectorTest, RefusedResultIsNoFailure) {
  reply_.body = MakeAnswer([](MessagePackData& a) {
    a.Set("result", Block({{"status", "2"}, {"text", "だめです"}}));
  });
  Run();
  EXPECT_EQ(connector_.resultStatus(), 2);
  EXPECT_EQ(readerRuns_, 1);
  EXPECT_EQ(finishRuns_, 1);
  EXPECT_FALSE(ErrorController::loaded());
}

TEST_F(AppServerConnectorTest, ErrorBlockWinsOverResult) {
  reply_.body = MakeAnswer([](MessagePackData& a) {
    a.Set("error", Block({{"status", "2"}, {"text", "エラーです"}}));
    // This block alone would count as a success, so a resultStatus of 0 shows that it was not
    // taken once the error block was found.
    a.Set("result", Block({{"status", "1"}, {"text", ""}}));
  });
  Run();
  EXPECT_EQ(connector_.errorStatus(), AppServerConnector::ErrorStatus::Error);
  EXPECT_EQ(connector_.resultStatus(), 0);
  EXPECT_EQ(readerRuns_, 0);
  EXPECT_EQ(finishRuns_, 0);
  ExpectExit(ErrorController::Mode::ExitGameAndSupport, "エラーです");
}

TEST_F(AppServerConnectorTest, ErrorBlocksReachTheErrorExit) {
  struct Case {
    const char* status;
    const char* text;
    ErrorController::Mode mode;
    std::string message;
    int bootCleared;
  };
  // Status 3 gives ExitGame and clears the boot count, while 2 and 9 give ExitGameAndSupport and
  // leave it alone. A text from the server is shown as it is, and an empty one is replaced by the
  // generic message.
  const Case cases[] = {
      {"2", "", ErrorController::Mode::ExitGameAndSupport, kGeneric, 0},
      {"3", "メンテナンス中です。", ErrorController::Mode::ExitGame, "メンテナンス中です。", 1},
      {"3", "", ErrorController::Mode::ExitGame, kGeneric, 1},
      {"9", "不明", ErrorController::Mode::ExitGameAndSupport, "不明", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status + std::string(" ") + c.text);
    // The cases share one fixture, so the previous exit and counter are undone first; otherwise
    // the old error scene could satisfy the checks of this case.
    ErrorController::Leave();
    bootCountCleared_ = 0;
    reply_.body = MakeAnswer([&c](MessagePackData& a) {
      a.Set("error", Block({{"status", c.status}, {"text", c.text}}));
    });
    Run();
    ExpectExit(c.mode, c.message);
    EXPECT_EQ(bootCountCleared_, c.bootCleared);
  }
  EXPECT_EQ(finishRuns_, 0);
}

TEST_F(AppServerConnectorTest, VersionUpWinsOverErrorAndClock) {
  // One reply carries three reasons to stop: version flag 1, error status 3 and a clock five hours
  // ahead. The Unset error status below shows that the version flag is acted on before the other
  // two are recorded.
  reply_.body = MakeAnswer(
      [](MessagePackData& a) {
        a.Set("error", Block({{"status", "3"}, {"text", "メンテ"}}));
      },
      1, std::chrono::hours(5));
  Run();
  EXPECT_EQ(connector_.errorStatus(), AppServerConnector::ErrorStatus::Unset);
  EXPECT_EQ(readerRuns_, 0);
  EXPECT_EQ(bootCountCleared_, 1);
  ExpectExit(ErrorController::Mode::Versionup, std::string(ErrorController::kVersionupMessage));
}

TEST_F(AppServerConnectorTest, ClockSixteenMinutesOffFails) {
  // The skew is negative, so the server's time lies 16 minutes and 1 second behind the device's.
  // The version flag is 0 and there is no error block, which leaves the clock as the only cause.
  reply_.body = MakeAnswer({}, 0, -std::chrono::minutes(16) - std::chrono::seconds(1));
  Run();
  EXPECT_EQ(connector_.errorStatus(), AppServerConnector::ErrorStatus::InvalidTime);
  EXPECT_EQ(readerRuns_, 0);
  ExpectExit(ErrorController::Mode::ExitGameAndSupport,
             std::string(AppServerConnector::kInvalidTimeMessage));
}

TEST_F(AppServerConnectorTest, UnreadableAnswersFailAndRaise) {
  struct Case {
    std::string body;
    int status;
    std::string raisedPrefix;  // empty: nothing raised
  };
  // The three bodies with status 200 fail at different stages: no bytes, bytes that do not decode,
  // and a decoded map without system. Each raises one error. The 500 reply ends on the same
  // generic exit but raises nothing.
  const Case cases[] = {
      {"", 200, "www.bytesDownloaded=0"},
      {"<html>not msgpack</html>", 200, "e.Message="},
      {MessagePackData().Pack(), 200, "key not found: system"},
      {"", 500, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raisedPrefix + " status " + std::to_string(c.status));
    ErrorController::Leave();
    driver_.raised.clear();
    reply_.body = c.body;
    reply_.status = c.status;
    Run();
    ExpectExit(ErrorController::Mode::ExitGameAndSupport, kGeneric);
    if (c.raisedPrefix.empty()) {
      EXPECT_TRUE(driver_.raised.empty());
    } else {
      ASSERT_EQ(driver_.raised.size(), 1u);
      // rfind with position 0 can match only at the very start, so this is a prefix test.
      EXPECT_EQ(driver_.raised[0].rfind(c.raisedPrefix, 0), 0u) << driver_.raised[0];
    }
  }
  EXPECT_EQ(finishRuns_, 0);
}

TEST_F(AppServerConnectorTest, DecodeFailureNamesUrlBytesAndReachability) {
  // MessagePack never uses the byte 0xc1 as a type, so decoding must fail. Its Base64 form is
  // wQ==, which is how the raised message quotes the body below.
  reply_.body = "\xc1";
  Run();
  ASSERT_EQ(driver_.raised.size(), 1u);
  const std::string& message = driver_.raised[0];
  EXPECT_NE(message.find(",\ne.StackTrace="), std::string::npos);
  EXPECT_NE(message.find("www.url=" + server_->base() + "/index.php/get_status,\n"),
            std::string::npos);
  EXPECT_NE(message.find("www.bytes=wQ==,\n"), std::string::npos);
  EXPECT_NE(message.find("internetReachability=ReachableViaLocalAreaNetwork"), std::string::npos);
}

TEST_F(AppServerConnectorTest, BodyCarriesUserBlockAndTheReplacedTermId) {
  reply_.body = MakeAnswer();
  testing::EditDevice([](ClientDevice& d) { d.appVersion = "2.3.4"; });
  Run();
  // Takes effect from the next request on: the first body has the id given in SetUp, the second
  // the replacement.
  AppServerConnector::setTermId("replacement-id-0001");
  Run();
  const std::vector<std::string> bodies = server_->bodies();
  ASSERT_EQ(bodies.size(), 2u);
  const MessagePackData first = MessagePackData::FromBytes(bodies[0]).user();
  EXPECT_EQ(first.GetString("term_id"), "device-under-test");
  EXPECT_EQ(first.GetInt("user_os"), 1);
  EXPECT_EQ(first.GetString("ver_app"), "2.3.4");
  EXPECT_EQ(MessagePackData::FromBytes(bodies[1]).user().GetString("term_id"),
            "replacement-id-0001");
}

TEST_F(AppServerConnectorTest, RequestClassesWriteTheirFields) {
  reply_.body = MakeAnswer();
  auto& execMessage = driver_.Add<ConnectorExecMessage>();
  AppServerData::Message three, seventeen;
  three.id = 3;
  seventeen.id = 17;
  ASSERT_TRUE(driver_.Finish(execMessage.Connect({three, seventeen})));

  auto& status = driver_.Add<ConnectorGetStatus>();
  // The second argument becomes restart, 1 for true and 0 for false. While the device identifier
  // is unchanged the body has no device_unique_id; once it is edited to engine-id, the next body
  // carries it.
  ASSERT_TRUE(driver_.Finish(status.Connect(nullptr, true)));
  testing::EditDevice([](ClientDevice& d) { d.deviceIdentifier = "engine-id"; });
  ASSERT_TRUE(driver_.Finish(status.Connect(nullptr, false)));

  const std::vector<std::string> bodies = server_->bodies();
  ASSERT_EQ(bodies.size(), 3u);
  const MessagePackData messageBody = MessagePackData::FromBytes(bodies[0]);
  const ProtocolValue& ids = messageBody["target_message_id"];
  ASSERT_TRUE(ids.IsArray());
  // Ids go out as raw strings in the order of the messages passed in, so 3 and 17 become "3" and
  // "17", not numbers.
  EXPECT_EQ(*ids.array(),
            (ProtocolValue::Array{ProtocolValue::Raw("3"), ProtocolValue::Raw("17")}));
  const MessagePackData sameIds = MessagePackData::FromBytes(bodies[1]);
  EXPECT_EQ(sameIds.GetInt("restart"), 1);
  EXPECT_FALSE(sameIds.ContainsKey("device_unique_id"));
  EXPECT_EQ(sameIds.GetString("friend_stamp"), "");
  const MessagePackData otherIds = MessagePackData::FromBytes(bodies[2]);
  EXPECT_EQ(otherIds.GetInt("restart"), 0);
  EXPECT_EQ(otherIds.GetString("device_unique_id"), "engine-id");
}

TEST_F(AppServerConnectorTest, SecondRequestWaitsForTheFirst) {
  reply_.body = MakeAnswer();
  // Slows the first reply, and both Connect calls are made before the driver is asked to finish,
  // so the two requests overlap.
  reply_.byteDelay = std::chrono::milliseconds(1);
  std::vector<std::string> order;
  const engine::Task first = connector_.Connect(
      "first", nullptr, [&](const MessagePackData&) { order.push_back("read 1"); },
      [&] { order.push_back("finish 1"); });
  const engine::Task second = connector_.Connect(
      "second", nullptr, [&](const MessagePackData&) { order.push_back("read 2"); },
      [&] { order.push_back("finish 2"); });
  // Only the second task is driven to its end. The first must be done by then, and the order list
  // shows that its finish callback runs before the second request's reader.
  ASSERT_TRUE(driver_.Finish(second));
  EXPECT_TRUE(first.isDone());
  EXPECT_EQ(order, (std::vector<std::string>{"read 1", "finish 1", "read 2", "finish 2"}));
  EXPECT_EQ(server_->paths(), (std::vector<std::string>{"/index.php/first", "/index.php/second"}));
}

}  // namespace
}  // namespace daifugo
