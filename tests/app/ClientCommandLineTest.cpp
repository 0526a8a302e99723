// The client's command line read in process: what each concern takes from one reading. The
// refusals and both value forms are tried on the real program (tests/cmake/client-command-
// line.cmake); these check what only the state after the reading shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/ClientCommandLine.h"
#include "app/RobotCommandLine.h"
#include "cli/CommandLine.h"
#include "engine/DataFolder.h"

namespace daifugo::app {
namespace {

// Reads args as the client does; the problem the concerns find, or "".
std::string Read(std::vector<std::string> args) {
  CLI::App app("test", "daifugo");
  cli::CommandLine::Prepare(app);
  ClientCommandLine::AddOptions(app);
  args.insert(args.begin(), "daifugo");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  app.parse(static_cast<int>(argv.size()), argv.data());
  return ClientCommandLine::Configure(false);
}

TEST(ClientCommandLineTest, DataDirChoosesTheFolderInEitherForm) {
  const std::filesystem::path base = std::filesystem::temp_directory_path() / "cli-data-dir";
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--data-dir", (base / "spaced").string()},
        std::vector<std::string>{"--data-dir=" + (base / "joined").string()}}) {
    SCOPED_TRACE(args.front());
    ASSERT_EQ(Read(args), "");
    EXPECT_EQ(engine::DataFolder::path().filename(), args.size() == 2 ? "spaced" : "joined");
  }
  std::filesystem::remove_all(base);
}

TEST(ClientCommandLineTest, TheRobotsScenarioClaimsTheMatchOptions) {
  // --humans without --online is refused, unless the scenario takes it.
  ASSERT_EQ(Read({"--robot", "--robot-scenario", "friends", "--rounds", "2", "--humans=3",
                  "--robot-friend", "11", "--robot-friend", "12"}),
            "");
  ASSERT_TRUE(RobotCommandLine::scenario().has_value());
  EXPECT_EQ(RobotCommandLine::scenario()->rounds, 2);
  EXPECT_EQ(RobotCommandLine::scenario()->humans, 3);
  EXPECT_EQ(RobotCommandLine::scenario()->friendIds, (std::vector<std::string>{"11", "12"}));
  // Without --robot the scenario is inert, and --humans is the online room's again.
  EXPECT_EQ(Read({"--robot-scenario", "friends", "--humans", "3"}), "--humans needs --online");
  EXPECT_FALSE(RobotCommandLine::scenario().has_value());
}

TEST(ClientCommandLineTest, RobotLogWithoutAScenarioJournalsTheRun) {
  ASSERT_EQ(Read({"--robot-log=run.jsonl"}), "");
  EXPECT_EQ(RobotCommandLine::journalPath(), "run.jsonl");
  EXPECT_FALSE(RobotCommandLine::scenario().has_value());
}

}  // namespace
}  // namespace daifugo::app
