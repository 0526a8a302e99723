// A bug report far beyond what the game server takes, left by an earlier run (one huge error,
// as a portal page's bytes once made): the boot uploads its newest entries within the
// server's bound and goes on to the title, at this start and at every later one.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/TempFolder.h"
#include "support/ClientRun.h"
#include "support/LocalServers.h"
#include "support/ServerRecords.h"

namespace {

e2e::ClientRun BootUntilTitle(const e2e::LocalServers& servers, const std::filesystem::path& data,
                              const std::string& logName) {
  std::vector<std::string> args = {"--headless", "--until-scene", "Title",      "--timeout",
                                   "60",         "--data-dir",    data.string()};
  for (const std::string& arg : servers.ClientArguments()) args.push_back(arg);
  return e2e::RunClient(args, data / logName, servers.ClientEnvironment());
}

TEST(BootBugReportTest, AnOversizedReportIsSentWithinTheServersBoundAndTheBootReachesTheTitle) {
  enginetest::TempFolder serverFolder("e2e-gs-bugreport");
  enginetest::TempFolder data("e2e-bugreport");
  e2e::LocalServers servers(serverFolder.path());
  ASSERT_TRUE(servers.ok()) << servers.error();
  {
    std::ofstream report(data.path() / "bugReport", std::ios::binary);
    report << "Exception:e.Message=parse error,\nwww.bytes=" << std::string(200 * 1024, 'P')
           << "\n\nver1.0.0\nError:the newest one\n\nver1.0.0\n";
  }
  for (const char* run : {"first.log", "second.log"}) {
    const e2e::ClientRun r = BootUntilTitle(servers, data.path(), run);
    EXPECT_EQ(r.exitCode, 0) << r.output;
  }
  const std::vector<std::string> kept =
      e2e::ServerRecords(servers.gameServerDatabase()).BugReports();
  ASSERT_FALSE(kept.empty());
  EXPECT_NE(kept.front().find("Error:the newest one"), std::string::npos);
  for (const std::string& text : kept) EXPECT_LE(text.size(), 64u * 1024u);
}

}  // namespace
