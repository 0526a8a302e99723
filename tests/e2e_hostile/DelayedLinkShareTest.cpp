// The share sheet of the password lobby over a slow link to the relay: a whole client (daifugo
// --robot, the password scenario's sharer) on one side of an 80 ms round trip with jitter, the
// real relay on the other. The share leaves the lobby's connection and makes it again at once;
// the new connection waits until the relay has seen the old one end, and the lobby goes on.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "DelayedLink.h"
#include "engine/TempFolder.h"
#include "support/AppProcess.h"
#include "support/ChildProcess.h"
#include "support/LocalServers.h"
#include "support/RobotJournal.h"

namespace {

constexpr double kRunSeconds = 180;

// The relay on the far side of the link, signing in with the game server's tickets.
class FarRelay {
 public:
  FarRelay(const e2e::DelayedLink& link, const std::filesystem::path& folder)
      : port_(e2e::FreeLoopbackPort()) {
    std::vector<std::string> args = link.farSide();
    const std::string program = args.front();
    args.erase(args.begin());
    args.insert(args.end(),
                {std::string(DAIFUGO_BINARY_DIR) + "/backend/daifugo-relay", "--host",
                 e2e::DelayedLink::kFarAddress, "--port", std::to_string(port_), "--secret-file",
                 (folder / "servers" / "server-data" / "gameserver" / "secret").string(),
                 "--max-pending-per-address", "1024", "--max-pending-peers", "1024"});
    process_ = std::make_unique<e2e::ChildProcess>(program, args, folder / "far-relay.log");
    for (int i = 0; i < 1000 && !Listening() && process_->Running(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  bool Listening() const { return process_->LogText().find("listening on") != std::string::npos; }
  std::string address() const {
    return std::string(e2e::DelayedLink::kFarAddress) + ":" + std::to_string(port_);
  }
  std::string Log() const { return process_->LogText(); }

 private:
  int port_;
  std::unique_ptr<e2e::ChildProcess> process_;
};

TEST(DelayedLinkShareTest, TheShareSheetsNewConnectionWaitsForTheOldOnesEndOverASlowLink) {
#ifdef DAIFUGO_SANITIZED
  GTEST_SKIP() << "online runs of whole clients are part of the release suite";
#endif
  e2e::DelayedLink link("40+10");
  if (!link.ok()) GTEST_SKIP() << "no delayed link on this system: " << link.error();
  enginetest::TempFolder folder("e2e-delayed-link");
  e2e::LocalServers servers(folder.path() / "servers");
  ASSERT_TRUE(servers.ok()) << servers.error();
  FarRelay relay(link, folder.path());
  ASSERT_TRUE(relay.Listening()) << relay.Log();

  const std::filesystem::path dir = folder.path() / "sharer";
  std::vector<std::string> args = {
      "--robot",          "--robot-scenario", "password",
      "--robot-password", "slowlink",         "--robot-role",
      "sharer",           "--robot-log",      (dir / "robot.jsonl").string()};
  const std::vector<std::string> reach = servers.ClientArguments();
  args.insert(args.end(), reach.begin(), reach.end());
  e2e::ChildProcess::Environment env = servers.ClientEnvironment();
  env.emplace_back("DAIFUGO_RELAY", relay.address());
  e2e::AppProcess sharer(dir, args, env);
  const int exit = sharer.Wait(kRunSeconds);
  std::string journal;
  for (const std::string& line : e2e::FileLines(dir / "robot.jsonl")) journal += line + "\n";
  ASSERT_EQ(exit, 0) << sharer.Log() << journal;
  const std::vector<e2e::JournalEvent> shared =
      e2e::OfKind(e2e::ReadJournal(dir / "robot.jsonl"), "shared");
  ASSERT_EQ(shared.size(), 1u) << journal;
  EXPECT_EQ(shared.front()["scene"], "Lobby");
  EXPECT_TRUE(sharer.Logged("share: ")) << sharer.Log();
}

}  // namespace
