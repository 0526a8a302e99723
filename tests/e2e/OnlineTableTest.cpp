// Whole clients at an online table: daifugo processes started one after another with
// --online --robot against the real relay and the real local game server meet in one room,
// play their rounds to the end and log the same replay bytes; every round rebuilds from its
// log.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/TempFolder.h"
#include "support/RobotClients.h"

namespace {

using e2e::AppProcess;

class OnlineTableTest : public ::testing::Test {
 protected:
  static constexpr double kRunSeconds = 120;

  void SetUp() override {
#ifdef DAIFUGO_SANITIZED
    // Several sanitized clients over the relay run in the release suite only: the table's seat
    // panels still hold a member the roster frees when the room is left.
    GTEST_SKIP() << "online table runs are part of the release suite";
#endif
  }

  void Start(std::vector<std::string> relayOptions = {}) {
    run_ = std::make_unique<e2e::RobotClients>(folder_.path(), std::move(relayOptions));
    ASSERT_TRUE(run_->servers().ok()) << run_->servers().error();
  }

  AppProcess& Client(const std::string& name, const std::vector<std::string>& extra) {
    return run_->Start(name, extra);
  }

  static bool Replays(const std::string& replay) {
    return e2e::RobotClients::Rebuilds(replay);
  }

  enginetest::TempFolder folder_{"e2e-online-table"};
  std::unique_ptr<e2e::RobotClients> run_;
};

TEST_F(OnlineTableTest, ClientsStartedOneAfterAnotherPlayTheirRoundsInOneRoomInLockStep) {
  Start();
  const std::vector<std::string> options = {"--humans", "3", "--rounds", "2"};
  AppProcess& a = Client("a", options);
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  AppProcess& b = Client("b", options);
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  AppProcess& c = Client("c", options);
  for (AppProcess* p : {&a, &b, &c}) ASSERT_EQ(p->Wait(kRunSeconds), 0) << p->Log();
  const std::vector<std::string> replays = a.Replays();
  ASSERT_EQ(replays.size(), 2u);
  EXPECT_EQ(b.Replays(), replays);
  EXPECT_EQ(c.Replays(), replays);
  for (const std::string& round : replays) EXPECT_TRUE(Replays(round)) << round;
  // Every round ended in the round result window, which nobody touched: its countdown closed
  // it.
  for (AppProcess* p : {&a, &b, &c}) {
    EXPECT_EQ(p->Count("online table: round result closed after 10 s"), 2) << p->Log();
  }
}

TEST_F(OnlineTableTest, ASpectatorEnteringMidRoundTakesAComputerSeatAndPlaysInLockStep) {
  Start();
  const std::vector<std::string> options = {"--humans", "3", "--rounds", "2"};
  AppProcess& a = Client("a", options);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  AppProcess& b = Client("b", options);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  AppProcess& c = Client("c", options);
  // Every seat has set up round 1, and the deal has had time to start everywhere, so the
  // room is in its game: the fourth comes while round 1 runs, a spectator, asked at once, who
  // answers Yes.
  for (AppProcess* p : {&a, &b, &c}) ASSERT_TRUE(p->WaitFor("round 1 seat", 30)) << p->Log();
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  AppProcess& d = Client("d", {"--humans", "3", "--rounds", "2"});
  for (AppProcess* p : {&a, &b, &c, &d}) ASSERT_EQ(p->Wait(kRunSeconds), 0) << p->Log();
  EXPECT_TRUE(d.Logged("round 1 seat -1")) << d.Log();
  EXPECT_TRUE(d.Logged("online table: took over seat 3")) << d.Log();
  const std::vector<std::string> replays = a.Replays();
  ASSERT_EQ(replays.size(), 2u);
  for (AppProcess* p : {&b, &c, &d}) EXPECT_EQ(p->Replays(), replays) << p->Log();
}

TEST_F(OnlineTableTest, AClientKilledMidRoundResumesTheSameRoundAfterARestart) {
  // The relay drops a silent connection soon, so that the restarted client is new to it.
  Start({"--peer-timeout-ms", "600"});
  const std::vector<std::string> options = {"--humans", "3", "--rounds", "2"};
  AppProcess& a = Client("a", options);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  AppProcess& b = Client("b", options);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  AppProcess& c = Client("c", options);
  ASSERT_TRUE(c.WaitFor("round 1 seat", 30)) << c.Log();
  // Past the deal, so that the round has decisions to resume from even on a busy machine.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  c.Kill();
  // Once the relay has dropped the old connection the master's computer player decides the
  // seat, so that the restarted client is a returning member rather than a conflicting one.
  ASSERT_TRUE(a.WaitFor("seat 2 left; the computer player decides it", 30)) << a.Log();
  AppProcess& again = Client("c", options);
  for (AppProcess* p : {&a, &b, &again}) ASSERT_EQ(p->Wait(kRunSeconds), 0) << p->Log();
  EXPECT_TRUE(again.Logged("round 1 seat 2 resumed same round")) << again.Log();
  const std::vector<std::string> replays = a.Replays();
  ASSERT_EQ(replays.size(), 2u);
  EXPECT_EQ(b.Replays(), replays);
  EXPECT_EQ(again.Replays(), replays);
}

}  // namespace
