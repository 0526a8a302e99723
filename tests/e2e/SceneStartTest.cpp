// `daifugo --scene NAME` opens a scene directly; with `--server` it opens after the status
// request, which makes the account on the game server as the boot would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/TempFolder.h"
#include "support/ClientRun.h"
#include "support/LocalServers.h"
#include "support/ServerRecords.h"

namespace {

struct SceneStart {
  const char* name;
  bool withServer;
  std::int64_t accounts;  // on the game server after the run
};

TEST(SceneStartTest, TheSceneOpensAfterTheStatusRequestOnlyWhenAServerIsNamed) {
  const SceneStart cases[] = {{"--server named", true, 1}, {"no --server", false, 0}};
  for (const SceneStart& c : cases) {
    SCOPED_TRACE(c.name);
    enginetest::TempFolder folder("e2e-scene-start");
    e2e::LocalServers servers(folder.path() / "servers");
    ASSERT_TRUE(servers.ok()) << servers.error();
    std::vector<std::string> args = {"--headless",
                                     "--scene",
                                     "Rule",
                                     "--until-scene",
                                     "Rule",
                                     "--timeout",
                                     "60",
                                     "--data-dir",
                                     (folder.path() / "client").string()};
    if (c.withServer) {
      for (const std::string& a : servers.ClientArguments()) args.push_back(a);
    }
    const e2e::ClientRun run =
        e2e::RunClient(args, folder.path() / "client.log", servers.ClientEnvironment(), 90);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(e2e::ServerRecords(servers.gameServerDatabase()).Accounts(), c.accounts);
  }
}

}  // namespace
