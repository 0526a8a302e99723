// Client processes from the boot against a game server started with its test switches: each
// device's account (or the whole server) is seeded as an operator would leave it, and the
// notices the boot and the title open are read back from the client's journal word for word,
// with what the server and the device folder keep afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/DataFolder.h"
#include "engine/LocalClock.h"
#include "engine/Preferences.h"
#include "engine/TempFolder.h"
#include "foundation/storage/PreferenceKeys.h"
#include "foundation/storage/SaveManager.h"
#include "screens/config/UserNameInput.h"
#include "screens/title/DialogBadIcon.h"
#include "screens/title/DialogPleaseReview.h"
#include "screens/title/TitleController.h"
#include "server/DialogInherited.h"
#include "server/ErrorController.h"
#include "server/Life.h"
#include "support/ClientRun.h"
#include "support/LocalServers.h"
#include "support/RobotJournal.h"
#include "support/ServerRecords.h"

namespace {

namespace fs = std::filesystem;
using daifugo::PreferenceKeys;

constexpr std::string_view kDeviceIdKey = "nbv48DBz";

// The device folder's stores, read and written as the client reads them at its next start.
class DeviceFolder {
 public:
  explicit DeviceFolder(fs::path path) : path_(std::move(path)) { fs::create_directories(path_); }
  const fs::path& path() const { return path_; }

  template <typename Write>
  void Prepare(Write write) const {
    Open();
    write();
    engine::Preferences::Save();
    engine::Preferences::Reload();
  }
  std::string Text(std::string_view key) const {
    Open();
    return engine::Preferences::GetString(key, "");
  }
  std::int32_t Int(std::string_view key, std::int32_t missing) const {
    Open();
    return engine::Preferences::GetInt(key, missing);
  }
  bool Has(std::string_view key) const {
    Open();
    return engine::Preferences::HasKey(key);
  }
  std::optional<std::string> File(std::string_view name) const {
    Open();
    return engine::DataFolder::ReadText(name);
  }
  std::unique_ptr<daifugo::Life> Hearts() const {
    Open();
    return daifugo::SaveManager::LoadXml<daifugo::Life>();
  }

 private:
  void Open() const {
    engine::DataFolder::SetPath(path_);
    engine::Preferences::Reload();
  }
  fs::path path_;
};

class BootNoticesTest : public ::testing::Test {
 protected:
  void StartServers(const std::string& config) {
    servers_ = std::make_unique<e2e::LocalServers>(serverFolder_.path(), std::vector<std::string>{},
                                                   config);
    ASSERT_TRUE(servers_->ok()) << servers_->error();
  }
  // A device that signs in with this id.
  DeviceFolder Device(const std::string& id) {
    DeviceFolder device(data_.path() / id);
    device.Prepare([&] { engine::Preferences::SetString(kDeviceIdKey, id); });
    return device;
  }
  // One headless run of the client from the boot: a robot scenario or other options, with
  // its journal; the journal's events.
  std::vector<e2e::JournalEvent> Run(const DeviceFolder& device, std::vector<std::string> mode,
                                     int expectedExit = 0) {
    const fs::path journal = device.path() / ("journal-" + std::to_string(++runs_) + ".jsonl");
    std::vector<std::string> args = {"--headless", "--robot-log", journal.string(), "--data-dir",
                                     device.path().string()};
    args.insert(args.end(), mode.begin(), mode.end());
    for (const std::string& arg : servers_->ClientArguments()) args.push_back(arg);
    const e2e::ClientRun run =
        e2e::RunClient(args, device.path() / "out.log", servers_->ClientEnvironment(), 120);
    EXPECT_EQ(run.exitCode, expectedExit) << run.output;
    return e2e::ReadJournal(journal);
  }
  std::vector<e2e::JournalEvent> ToTitle(const DeviceFolder& device,
                                         const std::string& scenario = "first-start") {
    return Run(device, {"--robot", "--robot-scenario", scenario});
  }
  e2e::ServerRecords records() const { return e2e::ServerRecords(servers_->gameServerDatabase()); }

  static std::vector<std::string> Notices(const std::vector<e2e::JournalEvent>& events) {
    return e2e::Values(events, "notice", "name");
  }
  static std::vector<std::string> Scenes(const std::vector<e2e::JournalEvent>& events) {
    return e2e::Values(events, "scene", "name");
  }

  enginetest::TempFolder serverFolder_{"e2e-notices-gs"};
  enginetest::TempFolder data_{"e2e-notices"};
  std::unique_ptr<e2e::LocalServers> servers_;
  int runs_ = 0;
};

const std::string kMoved = "a0000000000000000000000000000012";
const std::string kRenewed = "a0000000000000000000000000000013";
const std::string kNgName = "a00000000000000000000000000000a1";
const std::string kBadIcon = "a00000000000000000000000000000b1";
const std::string kLockedIcon = "a00000000000000000000000000000b2";

// Result 12: the transfer notice, then the repeated request with "restart" starts a new
// account on this device; the title's start-up clears the boot counter.
TEST_F(BootNoticesTest, AMovedAccountShowsTheTransferNoticeThenStartsANewAccount) {
  StartServers("test.moved_term_ids = " + kMoved + "\n");
  const DeviceFolder device = Device(kMoved);
  const auto events = ToTitle(device);
  ASSERT_EQ(Notices(events), std::vector<std::string>{"DialogInherited"});
  EXPECT_EQ(e2e::Values(events, "notice", "text")[0], daifugo::DialogInherited::kMessage);
  EXPECT_EQ(Scenes(events), (std::vector<std::string>{"Boot", "Title"}));
  EXPECT_EQ(records().Accounts(), 2);                  // the moved one and the new one
  EXPECT_FALSE(records().NicknameOf(kMoved).empty());  // the new account was named
  EXPECT_EQ(device.Int(PreferenceKeys::kBootCount, -1), 0);
}

// Result 13: the local data go (a preference of the old installation among them), the new id
// is kept and used, and the new account's hearts are adopted.
TEST_F(BootNoticesTest, ANewDeviceIdDeletesTheLocalDataKeepsTheNewIdAndAdoptsTheHearts) {
  StartServers("test.renew_term_ids = " + kRenewed + "\ntest.life_num = 2\n");
  const DeviceFolder device = Device(kRenewed);
  device.Prepare([] {
    engine::Preferences::SetInt(PreferenceKeys::kTutorialStarted, 1);
    engine::Preferences::SetInt(PreferenceKeys::kFirstStatusPending, 0);  // adopted before
  });
  const auto events = ToTitle(device);
  EXPECT_EQ(Scenes(events), (std::vector<std::string>{"Boot", "Title"}));
  EXPECT_TRUE(Notices(events).empty());
  const std::string id = device.Text(kDeviceIdKey);
  EXPECT_NE(id, kRenewed);
  EXPECT_EQ(id.size(), 32u);
  EXPECT_FALSE(device.Has(PreferenceKeys::kTutorialStarted));
  EXPECT_FALSE(records().NicknameOf(id).empty());  // the new id signs in
  const std::unique_ptr<daifugo::Life> hearts = device.Hearts();
  ASSERT_NE(hearts, nullptr);
  EXPECT_EQ(hearts->num, 2);
}

// A rejected name: the boot uploads the device's default name and the title says so; the
// accepted name clears the mark, so the next start says nothing.
TEST_F(BootNoticesTest, ARejectedNameIsReplacedByTheDefaultAndTheTitleSaysSoOnce) {
  StartServers("test.account.ngname = " + kNgName + "\n");
  const DeviceFolder device = Device(kNgName);
  const auto first = ToTitle(device);
  EXPECT_EQ(e2e::Values(first, "dialog", "text"),
            std::vector<std::string>{std::string(daifugo::TitleController::kNgNameMessage)});
  EXPECT_EQ(records().NicknameOf(kNgName), daifugo::UserNameInput::GenetrateDefaultUserName());
  const auto second = ToTitle(device);
  EXPECT_TRUE(e2e::Values(second, "dialog", "text").empty());
}

// A bad icon is noticed once per installation; a locked one never.
TEST_F(BootNoticesTest, ABadIconIsNoticedOnceAndALockedIconNever) {
  StartServers("test.account.icon_bad = " + kBadIcon + "\ntest.account.icon_lock = " + kLockedIcon +
               "\n");
  const DeviceFolder bad = Device(kBadIcon);
  const auto first = ToTitle(bad);
  ASSERT_EQ(Notices(first), std::vector<std::string>{"DialogBadIcon"});
  EXPECT_EQ(e2e::Values(first, "notice", "text")[0], daifugo::DialogBadIcon::kText);
  EXPECT_TRUE(Notices(ToTitle(bad)).empty());
  EXPECT_TRUE(Notices(ToTitle(Device(kLockedIcon))).empty());
}

// The news once a run, the two messages in order on the first visit only, and both marked
// read; the user goes to the friends scene and back to the title in between.
TEST_F(BootNoticesTest, NewsOnceARunAndTwoMessagesInOrderThenMarkedRead) {
  StartServers(
      "news = 本日のお知らせ\ntest.notice.1 = 一通目|本文一\ntest.notice.2 = 二通目|本文二\n");
  const auto events = ToTitle(Device("c0000000000000000000000000000001"), "friends");
  EXPECT_EQ(Scenes(events), (std::vector<std::string>{"Boot", "Title", "Friends", "Title"}));
  EXPECT_EQ(Notices(events),
            (std::vector<std::string>{"DialogNews", "DialogMessages", "DialogMessages"}));
  EXPECT_EQ(e2e::Values(events, "notice", "text"),
            (std::vector<std::string>{"本日のお知らせ", "本文一", "本文二"}));
  EXPECT_EQ(e2e::Values(events, "notice", "title")[1], "一通目");
  EXPECT_EQ(e2e::Values(events, "notice", "title")[2], "二通目");
  EXPECT_EQ(records().NoticeReads(), 2);
}

// A bug report left by an earlier run is uploaded once at the boot and emptied.
TEST_F(BootNoticesTest, APendingBugReportIsUploadedOnceAndEmptied) {
  StartServers("");
  const DeviceFolder device = Device("c0000000000000000000000000000002");
  device.Prepare([] { engine::DataFolder::WriteText("bugReport", "an earlier run failed\n"); });
  ToTitle(device);
  const std::vector<std::string> reports = records().BugReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("an earlier run failed"), std::string::npos) << reports[0];
  EXPECT_EQ(device.File("bugReport").value_or(""), "");
}

// A due review request on an app at the review version: its first text; "later" asks again
// in twelve hours.
TEST_F(BootNoticesTest, ADueReviewRequestShowsItsFirstTextAndLaterWaitsTwelveHours) {
  StartServers("define.review_version_android = 0.0.0\n");
  const DeviceFolder device = Device("c0000000000000000000000000000003");
  device.Prepare([] { engine::Preferences::SetString(PreferenceKeys::kNextReviewRequest, "0"); });
  const auto events = ToTitle(device);
  ASSERT_EQ(Notices(events), std::vector<std::string>{"DialogPleaseReview"});
  EXPECT_EQ(e2e::Values(events, "notice", "text")[0], daifugo::DialogPleaseReview::kFirstText);
  const double next = engine::LocalClock::ToUnixSeconds(
      std::stoll(device.Text(PreferenceKeys::kNextReviewRequest)));
  const double now = engine::LocalClock::ToUnixSeconds(engine::LocalClock::UtcNowTicks());
  EXPECT_GT(next, now + 11 * 3600);
  EXPECT_LT(next, now + 13 * 3600);
}

// A version-up answer ends the boot on the error scene in its version-up mode, the boot
// counter cleared: a plain headless run until that scene, journaled.
TEST_F(BootNoticesTest, AVersionUpEndsTheBootOnTheErrorSceneWithTheCounterCleared) {
  StartServers("test.version_up = 1\n");
  const DeviceFolder device = Device("c0000000000000000000000000000004");
  device.Prepare([] { engine::Preferences::SetInt(PreferenceKeys::kBootCount, 1); });
  const auto events = Run(device, {"--until-scene", "Error", "--timeout", "60"});
  EXPECT_EQ(e2e::Values(events, "error", "mode"), std::vector<std::string>{"Versionup"});
  EXPECT_EQ(e2e::Values(events, "error", "message"),
            std::vector<std::string>{std::string(daifugo::ErrorController::kVersionupMessage)});
  EXPECT_EQ(device.Int(PreferenceKeys::kBootCount, -1), 0);
}

}  // namespace
