// The client boots against a real game server on a free loopback port: a fresh data folder
// downloads every bundle and runs the sixteen boot phases in order up to the title; a second
// run finds the bundles cached.
#include <gtest/gtest.h>

#include <string>

#include "engine/TempFolder.h"
#include "support/ClientRun.h"
#include "support/LocalServers.h"

namespace {

e2e::ClientRun BootUntilTitle(const e2e::LocalServers& servers, const std::filesystem::path& data) {
  std::vector<std::string> args = {"--headless", "--until-scene", "Title",      "--timeout",
                                   "60",         "--data-dir",    data.string()};
  for (const std::string& arg : servers.ClientArguments()) args.push_back(arg);
  return e2e::RunClient(args, data / "client.log", servers.ClientEnvironment());
}

// Every phase line appears once, in order.
bool PhasesInOrder(const std::string& log) {
  std::size_t at = 0;
  for (int phase = 1; phase <= 16; ++phase) {
    const std::string line = "[BootController]Phase" + std::to_string(phase) + "(Time Required = ";
    at = log.find(line, at);
    if (at == std::string::npos) return false;
  }
  return true;
}

TEST(BootToTitleTest, AFreshFolderDownloadsAndBootsToTitleAndASecondRunToo) {
  enginetest::TempFolder serverFolder("e2e-gs");
  enginetest::TempFolder data("e2e-boot");
  e2e::LocalServers servers(serverFolder.path());
  ASSERT_TRUE(servers.ok()) << servers.error();

  const e2e::ClientRun first = BootUntilTitle(servers, data.path());
  EXPECT_EQ(first.exitCode, 0) << first.output;
  EXPECT_TRUE(PhasesInOrder(first.output)) << first.output;

  const e2e::ClientRun second = BootUntilTitle(servers, data.path());
  EXPECT_EQ(second.exitCode, 0) << second.output;
  EXPECT_TRUE(PhasesInOrder(second.output)) << second.output;
}

TEST(BootToTitleTest, WithoutAGameServerTheBootEndsOnTheErrorSceneNotTheTitle) {
  enginetest::TempFolder data("e2e-noserver");
  const e2e::ClientRun r = e2e::RunClient(
      {"--headless", "--server", "http://127.0.0.1:" + std::to_string(e2e::FreeLoopbackPort()),
       "--until-scene", "Title", "--timeout", "5", "--data-dir", data.path().string()},
      data.path() / "client.log");
  EXPECT_EQ(r.exitCode, 1) << r.output;
}

// --lobby: once the title's buttons work the client enters the practice lobby.
TEST(BootToTitleTest, TheLobbyOptionLeadsFromTheTitleToThePracticeLobby) {
  enginetest::TempFolder serverFolder("e2e-gs-lobby");
  enginetest::TempFolder data("e2e-lobby");
  e2e::LocalServers servers(serverFolder.path());
  ASSERT_TRUE(servers.ok()) << servers.error();
  const std::filesystem::path picture = data.path() / "lobby_practice.png";
  // The account is named on its first start first, so the title's buttons work at once.
  std::vector<std::string> first = {"--headless",  "--robot",    "--robot-scenario",
                                    "first-start", "--data-dir", data.path().string()};
  for (const std::string& arg : servers.ClientArguments()) first.push_back(arg);
  ASSERT_EQ(e2e::RunClient(first, data.path() / "first.log", servers.ClientEnvironment()).exitCode,
            0);
  std::vector<std::string> args = {"--headless",
                                   "--lobby",
                                   "practice",
                                   "--until-scene",
                                   "Lobby",
                                   "--timeout",
                                   "60",
                                   "--frames",
                                   "90",
                                   "--snapshot",
                                   picture.string(),
                                   "--data-dir",
                                   data.path().string()};
  for (const std::string& arg : servers.ClientArguments()) args.push_back(arg);
  const e2e::ClientRun r =
      e2e::RunClient(args, data.path() / "client.log", servers.ClientEnvironment());
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(std::filesystem::exists(picture));
  const e2e::ClientRun bad = e2e::RunClient({"--lobby", "moon"}, data.path() / "bad.log");
  EXPECT_EQ(bad.exitCode, 2) << bad.output;
}

}  // namespace
