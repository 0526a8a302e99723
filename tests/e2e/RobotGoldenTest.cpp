// The screens of tests/golden/screens.txt that a robot scenario reaches, each scenario one
// test: the client plays it from a first start against the local servers and saves a picture
// at each step (--robot-shots); every listed step's picture is compared with its committed
// one, banners and all. The list itself is checked too: each entry well formed, named once,
// with a picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "ScreenList.h"
#include "engine/TempFolder.h"
#include "gameserver/GameServerProcess.h"
#include "support/ClientRun.h"
#include "support/LocalServers.h"
#include "support/RobotShot.h"

namespace {

using daifugo::testing::ListedScreen;

std::vector<ListedScreen> RobotScreensOf(const std::string& scenario) {
  std::vector<ListedScreen> screens;
  for (const ListedScreen& s : daifugo::testing::ReadScreenList()) {
    if (s.kind == "robot" && s.source == scenario) screens.push_back(s);
  }
  return screens;
}

class RobotGoldenTest : public ::testing::TestWithParam<std::string> {};

TEST_P(RobotGoldenTest, EveryListedStepLooksLikeItsPicture) {
  const std::vector<ListedScreen> screens = RobotScreensOf(GetParam());
  ASSERT_FALSE(screens.empty()) << "no screen of " << GetParam() << " is listed";
  enginetest::TempFolder serverFolder("e2e-golden-gs");
  enginetest::TempFolder data("e2e-golden");
  // Friend ids from a seed: the own card under the banner is the same on every run.
  e2e::LocalServers servers(serverFolder.path(), {}, daifugo::testing::kFixedFriendIds);
  ASSERT_TRUE(servers.ok()) << servers.error();
  const std::filesystem::path shots = data.path() / "shots";
  std::vector<std::string> args = {
      "--headless",    "--robot",      "--robot-scenario", GetParam(),
      "--robot-shots", shots.string(), "--data-dir",       (data.path() / "device").string()};
  for (const std::string& arg : servers.ClientArguments()) args.push_back(arg);
  const e2e::ClientRun run =
      e2e::RunClient(args, data.path() / "client.log", servers.ClientEnvironment(), 300);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  for (const ListedScreen& screen : screens) {
    SCOPED_TRACE(screen.name);
    e2e::ExpectShotLikeGolden(shots / (screen.step + ".png"), screen.name);
  }
}

INSTANTIATE_TEST_SUITE_P(Scenarios, RobotGoldenTest,
                         ::testing::Values("first-start", "practice", "friends"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           std::erase(name, '-');
                           return name;
                         });

// A listed picture is committed in tests/golden/screens or in a test's own golden folder.
bool HasPicture(const std::string& name) {
  const std::filesystem::path tests = std::filesystem::path(DAIFUGO_SOURCE_DIR) / "tests";
  if (std::filesystem::exists(tests / "golden" / "screens" / name)) return true;
  for (const auto& folder : std::filesystem::directory_iterator(tests)) {
    if (std::filesystem::exists(folder.path() / "golden" / name)) return true;
  }
  return false;
}

TEST(ScreenListTest, EveryEntryIsWellFormedNamedOnceAndHasItsPicture) {
  const std::vector<ListedScreen> screens = daifugo::testing::ReadScreenList();
  ASSERT_GT(screens.size(), 90u);
  std::set<std::string> names;
  for (const ListedScreen& s : screens) {
    EXPECT_FALSE(s.kind.empty()) << "malformed line for " << s.name;
    EXPECT_TRUE(s.name.ends_with(".png")) << s.name;
    EXPECT_TRUE(names.insert(s.name).second) << s.name << " is listed twice";
    if (daifugo::testing::UpdatingGoldens() || s.kind == "look") continue;
    EXPECT_TRUE(HasPicture(s.name)) << s.name << " has no committed picture";
  }
  for (const std::string scenario : {"first-start", "practice", "friends"}) {
    EXPECT_FALSE(RobotScreensOf(scenario).empty()) << scenario;
  }
}

}  // namespace
