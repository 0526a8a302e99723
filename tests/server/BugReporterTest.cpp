#include <gtest/gtest.h>

#include "CannedAnswer.h"
#include "CannedHttpServer.h"
#include "ClientReset.h"
#include "DataFolderScope.h"
#include "FrameDriver.h"
#include "server/BugReporter.h"
#include "server/ConnectorExecBugreport.h"

namespace daifugo {
namespace {

using engine::LogType;
using Reply = testing::CannedHttpServer::Reply;

struct Heard {
  std::string message;
  LogType type;
};

class BugReporterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::ResetClientState("http://127.0.0.1:1", "device-id-0123456789");
    reporter_.ReloadForTesting();
    reporter_.AddListener([this](std::string_view message, std::string_view, LogType type) {
      heard_.push_back({std::string(message), type});
    });
    engine::Logger::SetEcho(false);
  }
  void TearDown() override {
    reporter_.ReloadForTesting();
    engine::Logger::SetEcho(true);
  }

  testing::DataFolderScope folder_;
  BugReporter& reporter_ = BugReporter::instance();
  std::vector<Heard> heard_;
};

TEST_F(BugReporterTest, RecordsErrorsAndExceptionsAndPassesEveryTypeOn) {
  struct Case {
    LogType type;
    bool recorded;
  };
  const Case cases[] = {{LogType::Log, false},
                        {LogType::Warning, false},
                        {LogType::Error, true},
                        {LogType::Exception, true}};
  for (const Case& c : cases) {
    reporter_.ClearBugReport();
    heard_.clear();
    reporter_.HandleLog("boom", "at Frame()", c.type);
    EXPECT_EQ(reporter_.hasReport(), c.recorded) << engine::LogTypeName(c.type);
    ASSERT_EQ(heard_.size(), 1u) << engine::LogTypeName(c.type);
    EXPECT_EQ(heard_[0].type, c.type);
  }
  EXPECT_EQ(reporter_.logBuffer(), "Exception:boom\nat Frame()\nver1.0.0\n");
  EXPECT_EQ(folder_.ReadText("bugReport"), reporter_.logBuffer());
}

TEST_F(BugReporterTest, TheEnginesLogReachesTheReport) {
  engine::LogError("from the engine");
  EXPECT_NE(reporter_.logBuffer().find("Error:from the engine\n"), std::string::npos);
}

TEST_F(BugReporterTest, IgnoredPrefixesAreNeitherRecordedNorPassedOn) {
  reporter_.ignoreLogs.push_back("Starting Microphone failed.");
  reporter_.HandleLog("Starting Microphone failed. no device", "", LogType::Error);
  EXPECT_FALSE(reporter_.hasReport());
  EXPECT_TRUE(heard_.empty());
}

TEST_F(BugReporterTest, StopsAddingOnceLongerThan1024Characters) {
  reporter_.AddLog(std::string(1000 - 15, 'a'));  // 1,000 characters with its three lines
  ASSERT_EQ(reporter_.logBuffer().size(), 1000u);
  reporter_.AddLog(std::string(200, 'b'), "", LogType::Error);
  EXPECT_GT(reporter_.logBuffer().size(), 1200u);
  const std::string full = reporter_.logBuffer();
  reporter_.AddLog("dropped", "", LogType::Error);
  EXPECT_EQ(reporter_.logBuffer(), full);
  // Characters, not bytes: 400 kana are 1,200 bytes but under the limit.
  reporter_.ClearBugReport();
  std::string kana;
  for (int i = 0; i < 400; ++i) kana += "あ";
  reporter_.AddLog(kana);
  reporter_.AddLog("kept");
  EXPECT_NE(reporter_.logBuffer().find("Log:kept"), std::string::npos);
}

TEST_F(BugReporterTest, AThrowingListenerIsRecordedOnceAndNotCalledForItsOwnError) {
  int calls = 0;
  reporter_.AddListener([&calls](std::string_view, std::string_view, LogType) {
    ++calls;
    throw std::runtime_error("listener broke");
  });
  reporter_.HandleLog("a warning", "", LogType::Warning);
  EXPECT_EQ(calls, 1);
  const std::string& text = reporter_.logBuffer();
  const auto first = text.find("Exception:listener broke");
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(text.find("Exception:listener broke", first + 1), std::string::npos);
}

TEST_F(BugReporterTest, TheReportSurvivesARestartAndNeverHoldsTheDevicesCredentials) {
  BugReporter::SetExtraSecrets({"TICKET-SECRET-42"});
  reporter_.AddLog("term_id=device-id-0123456789 ticket=TICKET-SECRET-42", "", LogType::Error);
  BugReporter::SetExtraSecrets({});
  const std::string file = folder_.ReadText("bugReport");
  EXPECT_EQ(file.find("device-id-0123456789"), std::string::npos);
  EXPECT_EQ(file.find("TICKET-SECRET-42"), std::string::npos);
  EXPECT_NE(file.find("term_id=*** ticket=***"), std::string::npos);
  reporter_.ReloadForTesting();
  EXPECT_EQ(reporter_.logBuffer(), file);
}

class BugReportUploadTest : public BugReporterTest {
 protected:
  void SetUp() override {
    server_ = std::make_unique<testing::CannedHttpServer>(
        [this](const std::string&, const std::string&) { return reply_; });
    BugReporterTest::SetUp();
    testing::ResetClientState(server_->base(), "device-id-0123456789");
  }
  std::unique_ptr<testing::CannedHttpServer> server_;
  Reply reply_;
  testing::FrameDriver driver_;
};

TEST_F(BugReportUploadTest, ASuccessfulUploadClearsWhatItCarried) {
  reporter_.AddLog("first", "", LogType::Error);
  reply_.body = testing::OkAnswer([](MessagePackData& a) {
    a.Set("result", testing::TextBlock({{"status", "0"}, {"text", "refused"}}));
  });
  auto& connector = driver_.Add<ConnectorExecBugreport>();
  const engine::Task task = connector.Connect();
  ASSERT_TRUE(driver_.Finish(task));
  const MessagePackData body = MessagePackData::FromBytes(server_->bodies().at(0));
  EXPECT_EQ(body.GetString("stack_trace"), "Error:first\n\nver1.0.0\n");
  EXPECT_EQ(body.GetString("os_detail"), "Linux");
  EXPECT_EQ(body.GetString("device_model"), "Desktop");
  EXPECT_FALSE(reporter_.hasReport());  // whatever the result status
  EXPECT_EQ(folder_.ReadText("bugReport"), "");
}

TEST_F(BugReportUploadTest, AFailedUploadKeepsTheReport) {
  reporter_.AddLog("kept", "", LogType::Error);
  reply_.body = testing::OkAnswer([](MessagePackData& a) {
    a.Set("error", testing::TextBlock({{"status", "2"}, {"text", "no"}}));
  });
  auto& connector = driver_.Add<ConnectorExecBugreport>();
  const engine::Task task = connector.Connect();
  ASSERT_TRUE(driver_.Finish(task));
  EXPECT_TRUE(reporter_.hasReport());
  EXPECT_NE(folder_.ReadText("bugReport").find("Error:kept"), std::string::npos);
}

}  // namespace
}  // namespace daifugo
