/*
 * Follows a logged error through the reporter: credentials are masked, long parts cut, the entry
 * added to a bounded report saved in the bugReport file, and listeners told. The report loses its
 * oldest entries first and has to begin at the start of an entry. The reporter is one instance for
 * the process, so the fixture reloads it around each test and gives it a folder of its own. The
 * upload tests add a canned server and check which entries are removed after sending and which
 * stay.
 */
#include <gtest/gtest.h>

#include "CannedAnswer.h"
#include "CannedHttpServer.h"
#include "ClientReset.h"
#include "DataFolderScope.h"
#include "FrameDriver.h"
#include "server/BugReporter.h"
#include "server/BugReporterLimits.h"
#include "server/ConnectorExecBugreport.h"
#include "server/ErrorController.h"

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
    // This device id is also the credential that the masking tests expect to find replaced in the
    // report.
    testing::ResetClientState("http://127.0.0.1:1", "device-id-0123456789");
    reporter_.ReloadForTesting();
    reporter_.AddListener([this](std::string_view message, std::string_view, LogType type) {
      heard_.push_back({std::string(message), type});
    });
    // Echo is a setting of the logger and not of the fixture, so TearDown has to set it back for
    // later tests.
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
  // The report was cleared before the last case, so it holds just that entry. Its layout is the
  // type and message, the stack and the version, each ended by a newline.
  EXPECT_EQ(reporter_.logBuffer(), "Exception:boom\nat Frame()\nver1.0.0\n");
  EXPECT_EQ(folder_.ReadText("bugReport"), reporter_.logBuffer());
}

TEST_F(BugReporterTest, TheEnginesLogReachesTheReport) {
  // Goes through the engine's logger instead of HandleLog, so it fails if the reporter is no
  // longer connected to it.
  engine::LogError("from the engine");
  EXPECT_NE(reporter_.logBuffer().find("Error:from the engine\n"), std::string::npos);
}

TEST_F(BugReporterTest, IgnoredPrefixesAreNeitherRecordedNorPassedOn) {
  reporter_.ignoreLogs.push_back("Starting Microphone failed.");
  // The ignored text is only the beginning of this message, so the match is by prefix. Without it
  // an Error would be both recorded and passed on.
  reporter_.HandleLog("Starting Microphone failed. no device", "", LogType::Error);
  EXPECT_FALSE(reporter_.hasReport());
  EXPECT_TRUE(heard_.empty());
}

// The report stays within what the server takes and always starts at an entry.
void ExpectBounded(const std::string& report) {
  EXPECT_LE(report.size(), BugReporterLimits::kMaxReportBytes);
  // An empty report has no entry to begin with, so only the size rule applies to it.
  if (!report.empty()) {
    EXPECT_TRUE(BugReporterLimits::StartsEntry(report)) << report.substr(0, 80);
  }
}

TEST_F(BugReporterTest, OneHugeEntryIsCutAndEveryLaterErrorIsStillRecorded) {
  reporter_.AddLog(std::string(200 * 1024, 'm'), std::string(100 * 1024, 's'), LogType::Error);
  ExpectBounded(reporter_.logBuffer());
  // Message and stack are cut separately, each to at most kMaxPartBytes; the 32 bytes on top leave
  // room for the type, the version and the newlines.
  EXPECT_LE(reporter_.logBuffer().size(), 2 * BugReporterLimits::kMaxPartBytes + 32);
  EXPECT_NE(reporter_.logBuffer().find(BugReporterLimits::kCutMark), std::string::npos);
  // Far more than fits: the newest are kept, the oldest (the huge one first) pushed out.
  const std::string stack = "at Step()" + std::string(1000, '.');
  // Each entry takes about 1040 bytes, so sixty come to roughly 62 kB, more than the report holds.
  // The bound is checked after each addition and not just at the end.
  for (int i = 0; i < 60; ++i) {
    reporter_.AddLog("later error " + std::to_string(i), stack, LogType::Error);
    ExpectBounded(reporter_.logBuffer());
  }
  const std::string& text = reporter_.logBuffer();
  EXPECT_NE(text.find("Error:later error 59\n" + stack + "\nver1.0.0\n"), std::string::npos);
  EXPECT_EQ(text.find("mmmm"), std::string::npos);
  EXPECT_EQ(text.find("later error 0\n"), std::string::npos);
  EXPECT_EQ(folder_.ReadText("bugReport"), text);
}

TEST_F(BugReporterTest, AnOversizedReportLeftByAnEarlierRunIsCutToItsNewestEntriesAtStart) {
  std::string old;
  for (int i = 0; i < 3000; ++i) old += "Error:old " + std::to_string(i) + "\n\nver0.9\n";
  old += "Exception:" + std::string(100 * 1024, 'x') + "\n\nver0.9\n";
  old += "Error:newest\n\nver0.9\n";
  folder_.WriteText("bugReport", old);
  reporter_.ReloadForTesting();
  // The one entry beyond the bound goes with everything before it.
  EXPECT_EQ(reporter_.logBuffer(), "Error:newest\n\nver0.9\n");
  // The shortened report is also written back to the file when it is loaded, not only kept in
  // memory.
  EXPECT_EQ(folder_.ReadText("bugReport"), reporter_.logBuffer());

  std::string many;
  // About 68 kB of small entries with no oversized one among them. However many are kept, the text
  // must begin at the start of an entry and still include the newest.
  for (int i = 0; i < 3000; ++i) many += "Error:old " + std::to_string(i) + "\n\nver0.9\n";
  folder_.WriteText("bugReport", many);
  reporter_.ReloadForTesting();
  ExpectBounded(reporter_.logBuffer());
  EXPECT_NE(reporter_.logBuffer().find("Error:old 2999\n"), std::string::npos);
}

TEST_F(BugReporterTest, ACutNeverSplitsACharacterOrACredential) {
  std::string kana;
  for (int i = 0; i < 2000; ++i) kana += "あ";  // three bytes each
  const std::string cut = BugReporterLimits::CutPart(kana);
  ASSERT_TRUE(cut.ends_with(BugReporterLimits::kCutMark));
  // The mark is taken off before counting. Each character has three bytes, so a remainder of one
  // or two would mean that the cut fell inside a character.
  const std::string kept = cut.substr(0, cut.size() - BugReporterLimits::kCutMark.size());
  EXPECT_EQ(kept.size() % 3, 0u);
  EXPECT_LE(cut.size(), BugReporterLimits::kMaxPartBytes);
  // A credential that straddles the cut is masked first.
  const std::string secret = "device-id-0123456789";
  // Places the 20-byte credential so that 12 bytes lie within the limit and 8 beyond it. If the
  // cut came before the masking, the whole id would no longer be found and its first part would
  // stay readable in the report.
  const std::string message = std::string(BugReporterLimits::kMaxPartBytes - 12, 'a') + secret;
  reporter_.AddLog(message, "", LogType::Error);
  EXPECT_EQ(reporter_.logBuffer().find("device-id"), std::string::npos);
}

TEST_F(BugReporterTest, AThrowingListenerIsRecordedOnceAndNotCalledForItsOwnError) {
  int calls = 0;
  reporter_.AddListener([&calls](std::string_view, std::string_view, LogType) {
    ++calls;
    throw std::runtime_error("listener broke");
  });
  // A warning is not recorded itself, so the entry found below comes from the listener's
  // exception. That exception is not sent back to the listener that threw it, which would only
  // throw again; calls therefore stays at 1.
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
  // The extra secrets are removed before the file is read, so the masking checked below must have
  // been done when the entry was recorded.
  BugReporter::SetExtraSecrets({});
  const std::string file = folder_.ReadText("bugReport");
  EXPECT_EQ(file.find("device-id-0123456789"), std::string::npos);
  EXPECT_EQ(file.find("TICKET-SECRET-42"), std::string::npos);
  EXPECT_NE(file.find("term_id=*** ticket=***"), std::string::npos);
  // Reads the file as a new start would. The masked text must come back unchanged.
  reporter_.ReloadForTesting();
  EXPECT_EQ(reporter_.logBuffer(), file);
}

class BugReportUploadTest : public BugReporterTest {
 protected:
  void SetUp() override {
    server_ = std::make_unique<testing::CannedHttpServer>(
        [this](const std::string&, const std::string&) { return reply_; });
    // The base SetUp resets the client to an address without this server, so the second reset has
    // to come after it to direct uploads here. The device id stays the same.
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

// A refusal, a portal's page and no server at all: the report stays for the next try, and
// the upload ends quietly, with no error scene and no error for its caller.
TEST_F(BugReportUploadTest, AFailedOrRefusedUploadKeepsTheReportAndNeverStopsItsCaller) {
  struct Case {
    const char* what;
    Reply reply;
    bool reachable;
  };
  Reply refused;
  refused.body = testing::OkAnswer([](MessagePackData& a) {
    a.Set("error", testing::TextBlock({{"status", "2"}, {"text", "リクエストが不正です。"}}));
  });
  Reply portal;
  // The page is 60 KiB, so a report that quoted all of it would grow by that much. The checks
  // below show that the report stays within its bound and that the kept entry was not pushed out.
  portal.body = "<html>" + std::string(60 * 1024, 'p') + "</html>";
  // The unreachable case has to be last, because it resets the client to another address and
  // nothing in the loop sets that back.
  const Case cases[] = {{"refused", refused, true}, {"portal", portal, true}, {"down", {}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reporter_.ClearBugReport();
    reporter_.AddLog("kept", "", LogType::Error);
    reply_ = c.reply;
    if (!c.reachable) testing::ResetClientState("http://127.0.0.1:1", "device-id-0123456789");
    auto& connector = driver_.Add<ConnectorExecBugreport>();
    const engine::Task task = connector.Connect();
    ASSERT_TRUE(driver_.Finish(task));
    // A failed upload does not make the task fail, so a caller that waits for it can simply go on.
    EXPECT_FALSE(task.failed());
    EXPECT_FALSE(ErrorController::loaded());
    EXPECT_NE(reporter_.logBuffer().find("Error:kept"), std::string::npos);
    EXPECT_NE(folder_.ReadText("bugReport").find("Error:kept"), std::string::npos);
    ExpectBounded(reporter_.logBuffer());
    // Each case adds a connector of its own to the driver; destroying it keeps it out of the next
    // case.
    engine::Object::Destroy(&connector);
  }
}

TEST_F(BugReportUploadTest, EntriesThatPushedSentOnesOutStayAfterTheUpload) {
  // The stack stays 64 bytes under the part limit, so it is not cut and this entry is far larger
  // than those added later.
  reporter_.AddLog("sent 1", std::string(BugReporterLimits::kMaxPartBytes - 64, 's'),
                   LogType::Error);
  reporter_.AddLog("sent 2", "", LogType::Error);
  const std::string sent = reporter_.logBuffer();
  // While the upload is on its way, enough new entries arrive to push "sent 1" out (and,
  // being smaller than it, no more than it).
  const std::string big(1000, 'n');
  int added = 0;
  // Adds entries until "sent 1" is gone, so the test does not depend on the exact size of the
  // report. Each new entry is only about 1 KB, which is why "sent 2" is still there when the loop
  // ends.
  while (reporter_.logBuffer().find("sent 1") != std::string::npos) {
    reporter_.AddLog(big + std::to_string(added++), "", LogType::Error);
  }
  ASSERT_TRUE(reporter_.logBuffer().starts_with("Error:sent 2\n"));
  // Takes the text as it was when the upload began. The report no longer starts with that text,
  // because "sent 1" has been pushed out, so the part still present, "sent 2", has to be found and
  // only that removed. Entries added since then must stay, from number 0 to the last.
  reporter_.ClearSent(sent);
  EXPECT_TRUE(reporter_.logBuffer().starts_with("Error:" + big + "0\n"));
  EXPECT_NE(reporter_.logBuffer().find(big + std::to_string(added - 1)), std::string::npos);
  // Nothing of what was sent left: everything stays.
  const std::string now = reporter_.logBuffer();
  reporter_.ClearSent("Error:gone\n\nver1.0.0\n");
  EXPECT_EQ(reporter_.logBuffer(), now);
}

}  // namespace
}  // namespace daifugo
