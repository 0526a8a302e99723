// The client run as a program from a first start against the three local servers, played by
// its robot through whole scenes with taps, its journal (--robot-log) read back: a practice
// match of three rounds from the name form to the title, and the tutorial from the title to
// its end. The scenario option's own errors end the program before it starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/DataFolder.h"
#include "engine/Preferences.h"
#include "engine/TempFolder.h"
#include "screens/TutorialRobot.h"
#include "support/ClientRun.h"
#include "support/LocalServers.h"
#include "support/RobotJournal.h"
#include "support/ServerRecords.h"

namespace {

using e2e::ReadJournal;
using e2e::Values;

bool IsSha256(const std::string& text) {
  return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

class RobotScenarioTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(servers_.ok()) << servers_.error(); }

  // Runs a scenario on a fresh device; the exit code.
  int Play(const std::string& scenario) {
    std::vector<std::string> args = {"--headless", "--robot",        "--robot-scenario",
                                     scenario,     "--robot-log",    log().string(),
                                     "--data-dir", device().string()};
    for (const std::string& arg : servers_.ClientArguments()) args.push_back(arg);
    const e2e::ClientRun run =
        e2e::RunClient(args, data_.path() / (scenario + ".out"), servers_.ClientEnvironment(), 300);
    output_ = run.output;
    return run.exitCode;
  }
  std::filesystem::path log() const { return data_.path() / "robot.jsonl"; }
  std::filesystem::path device() const { return data_.path() / "device"; }
  // The name the game server keeps for the device's account.
  std::string StoredName() const {
    engine::DataFolder::SetPath(device());
    engine::Preferences::Reload();
    const std::string id = engine::Preferences::GetString("nbv48DBz", "");
    return e2e::ServerRecords(servers_.gameServerDatabase()).NicknameOf(id);
  }

  enginetest::TempFolder serverFolder_{"e2e-robot-gs"};
  enginetest::TempFolder data_{"e2e-robot"};
  e2e::LocalServers servers_{serverFolder_.path()};
  std::string output_;
};

TEST_F(RobotScenarioTest, APracticeMatchFromAFirstStartPlaysThreeRoundsAndReturnsToTheTitle) {
  ASSERT_EQ(Play("practice"), 0) << output_;
  const std::vector<e2e::JournalEvent> events = ReadJournal(log());
  EXPECT_EQ(Values(events, "scene", "name"),
            (std::vector<std::string>{"Boot", "Title", "Lobby", "Game", "GameResult", "Title"}));
  const std::vector<std::string> steps = Values(events, "step", "name");
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps.front(), "title-first-boot") << "the name form of a first start";
  EXPECT_NE(std::find(steps.begin(), steps.end(), "title-carousel"), steps.end());
  EXPECT_NE(std::find(steps.begin(), steps.end(), "lobby-practice"), steps.end());

  const std::vector<std::string> rounds = Values(events, "round", "round");
  EXPECT_EQ(rounds, (std::vector<std::string>{"1", "2", "3"}));
  for (const std::string& digest : Values(events, "round", "sha256")) {
    EXPECT_TRUE(IsSha256(digest)) << digest;
  }
  const std::vector<std::string> dialogs = Values(events, "dialog", "text");
  EXPECT_NE(std::find(dialogs.begin(), dialogs.end(), "対戦を終了しますか？"), dialogs.end());
  EXPECT_TRUE(Values(events, "error", "message").empty()) << Values(events, "error", "message")[0];
  EXPECT_EQ(Values(events, "end", "result"), std::vector<std::string>{"ok"});
  EXPECT_EQ(StoredName(), "Robot") << "the name typed in the form";

  // The same deal the next time: the practice lobby's matches are seeded alike, and the
  // named account goes straight to the title.
  std::filesystem::remove(log());
  ASSERT_EQ(Play("practice"), 0) << output_;
  const std::vector<e2e::JournalEvent> again = ReadJournal(log());
  EXPECT_EQ(Values(again, "step", "name").front(), "title");
  EXPECT_EQ(Values(again, "round", "sha256").front(), Values(events, "round", "sha256").front());
}

TEST_F(RobotScenarioTest, TheTutorialFromTheTitlePlaysItsScriptToTheEndAndReturns) {
  ASSERT_EQ(Play("tutorial"), 0) << output_;
  const std::vector<e2e::JournalEvent> events = ReadJournal(log());
  EXPECT_EQ(Values(events, "scene", "name"),
            (std::vector<std::string>{"Boot", "Title", "Tutorial", "Title"}));
  EXPECT_TRUE(Values(events, "lesson-problem", "text").empty())
      << Values(events, "lesson-problem", "text")[0];
  daifugo::testing::ExpectScriptedJournal(Values(events, "lesson", "line"));
  EXPECT_EQ(Values(events, "end", "result"), std::vector<std::string>{"ok"});
}

TEST(RobotScenarioOptionsTest, AnUnknownScenarioIsRefusedAndWithoutTheRobotIgnored) {
  enginetest::TempFolder data("e2e-robot-options");
  const e2e::ClientRun unknown = e2e::RunClient(
      {"--headless", "--robot", "--robot-scenario", "moon", "--data-dir", data.path().string()},
      data.path() / "unknown.log");
  EXPECT_EQ(unknown.exitCode, 2) << unknown.output;
  EXPECT_NE(
      unknown.output.find(
          "first-start, practice, online, friends, password, tutorial, result, ranking or history"),
      std::string::npos)
      << unknown.output;
  const e2e::ClientRun badLeave =
      e2e::RunClient({"--headless", "--robot", "--robot-scenario", "online", "--robot-leave",
                      "window", "--data-dir", data.path().string()},
                     data.path() / "leave.log");
  EXPECT_EQ(badLeave.exitCode, 2) << badLeave.output;
  EXPECT_NE(badLeave.output.find("--robot-leave: 'window' is not round-result or waiting-room"),
            std::string::npos)
      << badLeave.output;
  const e2e::ClientRun windowed = e2e::RunClient(
      {"--robot", "--robot-scenario", "practice", "--data-dir", data.path().string()},
      data.path() / "windowed.log");
  EXPECT_EQ(windowed.exitCode, 2) << windowed.output;
  // Without --robot the scenario does nothing: a plain headless run of a few frames.
  const std::filesystem::path journal = data.path() / "robot.jsonl";
  const e2e::ClientRun inert =
      e2e::RunClient({"--headless", "--frames", "3", "--robot-scenario", "practice", "--robot-log",
                      journal.string(), "--data-dir", data.path().string()},
                     data.path() / "inert.log");
  EXPECT_EQ(inert.exitCode, 0) << inert.output;
  EXPECT_FALSE(std::filesystem::exists(journal));
}

}  // namespace
