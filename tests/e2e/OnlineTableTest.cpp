// Whole clients at an online table: daifugo processes started one after another with
// --online --robot against the real relay and the real local game server meet in one room,
// play their rounds to the end and log the same replay bytes; every round rebuilds from its
// log.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/TempFolder.h"
#include "online/PlayerInfo.h"
#include "online/RoomManager.h"
#include "relay/RelayHarness.h"
#include "rules/DfMeld.h"
#include "server/URLDefinition.h"
#include "support/AllEndWell.h"
#include "support/RobotClients.h"
#include "support/WireMember.h"
#include "table/GameManager.h"
#include "table/TableCallPayload.h"
#include "wire/OnlineTicket.h"

namespace {

using e2e::AppProcess;

class OnlineTableTest : public ::testing::Test {
 protected:
  static constexpr double kRunSeconds = 120;

  void Start(std::vector<std::string> relayOptions = {}) {
    run_ = std::make_unique<e2e::RobotClients>(folder_.path(), std::move(relayOptions));
    ASSERT_TRUE(run_->servers().ok()) << run_->servers().error();
  }

  AppProcess& Client(const std::string& name, const std::vector<std::string>& extra) {
    return run_->Start(name, extra);
  }

  static bool Replays(const std::string& replay) { return e2e::RobotClients::Rebuilds(replay); }

  enginetest::TempFolder folder_{"e2e-online-table"};
  std::unique_ptr<e2e::RobotClients> run_;
};

TEST_F(OnlineTableTest, ClientsStartedOneAfterAnotherPlayTheirRoundsInOneRoomInLockStep) {
  Start();
  const std::vector<std::string> options = {"--humans", "3", "--rounds", "2"};
  AppProcess& a = Client("a", options);
  ASSERT_TRUE(e2e::RobotClients::EnteredRoom(a)) << a.Log();
  AppProcess& b = Client("b", options);
  ASSERT_TRUE(e2e::RobotClients::EnteredRoom(b)) << b.Log();
  AppProcess& c = Client("c", options);
  ASSERT_TRUE(e2e::AllEndWell({&a, &b, &c}, kRunSeconds));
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
  ASSERT_TRUE(e2e::RobotClients::EnteredRoom(a)) << a.Log();
  AppProcess& b = Client("b", options);
  ASSERT_TRUE(e2e::RobotClients::EnteredRoom(b)) << b.Log();
  AppProcess& c = Client("c", options);
  // Every seat has set up round 1, and the deal has had time to start everywhere, so the
  // room is in its game: the fourth comes while round 1 runs, a spectator, asked at once, who
  // answers Yes.
  for (AppProcess* p : {&a, &b, &c}) ASSERT_TRUE(p->WaitFor("round 1 seat", 30)) << p->Log();
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  AppProcess& d = Client("d", {"--humans", "3", "--rounds", "2"});
  ASSERT_TRUE(e2e::AllEndWell({&a, &b, &c, &d}, kRunSeconds));
  EXPECT_TRUE(d.Logged("round 1 seat -1")) << d.Log();
  EXPECT_TRUE(d.Logged("online table: took over seat 3")) << d.Log();
  const std::vector<std::string> replays = a.Replays();
  ASSERT_EQ(replays.size(), 2u);
  for (AppProcess* p : {&b, &c, &d}) EXPECT_EQ(p->Replays(), replays) << p->Log();
}

// The master freezes while a spectator's request for a computer seat is on its way to him, so
// it is never answered. Once the relay has dropped the frozen master, the request goes again
// to the new master, who seats the spectator; the others play the round on.
// The spectator enters while the round moves quickly, so decisions of the seated players may
// reach it before the master's roster and resume string do.
TEST_F(OnlineTableTest, ASeatRequestTheFrozenMasterNeverAnsweredGoesToTheNewMaster) {
  // The relay drops a silent connection after 5 s: time enough for the spectator's request to
  // reach the frozen master first, even on a slow machine.
  Start({"--peer-timeout-ms", "5000"});
  const std::vector<std::string> options = {"--humans", "3", "--rounds", "1"};
  AppProcess& master = Client("a", options);
  ASSERT_TRUE(e2e::RobotClients::EnteredRoom(master)) << master.Log();
  AppProcess& b = Client("b", options);
  ASSERT_TRUE(e2e::RobotClients::EnteredRoom(b)) << b.Log();
  AppProcess& c = Client("c", options);
  for (AppProcess* p : {&master, &b, &c}) {
    ASSERT_TRUE(p->WaitFor("round 1 seat", 30)) << p->Log();
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  // The spectator thinks three seconds of its game time over the question before it says Yes.
  AppProcess& d = Client("d", {"--humans", "3", "--rounds", "1", "--robot-takeover-after", "3"});
  ASSERT_TRUE(d.WaitFor("online table: takeover question open", 60)) << d.Log();
  master.Freeze();
  ASSERT_TRUE(e2e::AllEndWell({&b, &c, &d}, kRunSeconds));
  master.Kill();
  EXPECT_TRUE(d.Logged("online table: seat request sent again to the new master")) << d.Log();
  EXPECT_TRUE(d.Logged("online table: took over seat 3")) << d.Log();
  EXPECT_TRUE(b.Logged("seat 0 left; the computer player decides it") ||
              c.Logged("seat 0 left; the computer player decides it"))
      << b.Log() << c.Log();
  const std::vector<std::string> replays = b.Replays();
  ASSERT_EQ(replays.size(), 1u);
  for (AppProcess* p : {&c, &d}) EXPECT_EQ(p->Replays(), replays) << p->Log();
  for (const std::string& round : replays) EXPECT_TRUE(Replays(round)) << round;
}

// A user who stops touching the screen: his turns count on his own virtual clock, and once a
// minute of them has passed without a touch the watchdog sends him to the error scene and
// disconnects him. The master's computer player takes his seat and the others play on.
TEST_F(OnlineTableTest, AnIdleUserIsDisconnectedAfterAMinuteAndTheComputerTakesHisSeat) {
  Start();
  // One round: the robots would wait for a third human before the next.
  const std::vector<std::string> options = {"--humans", "3", "--rounds", "1"};
  AppProcess& a = Client("a", options);
  ASSERT_TRUE(e2e::RobotClients::EnteredRoom(a)) << a.Log();
  AppProcess& b = Client("b", options);
  ASSERT_TRUE(e2e::RobotClients::EnteredRoom(b)) << b.Log();
  AppProcess& idle =
      Client("c", {"--humans", "3", "--rounds", "1", "--robot-idle-from-round", "1"});
  EXPECT_NE(idle.Wait(kRunSeconds), 0) << idle.Log();
  EXPECT_TRUE(idle.Logged("table: no input for 60 s of the user's turns; disconnected"))
      << idle.Log();
  EXPECT_TRUE(
      idle.Logged("the error scene took over: mode 0 \"一定時間操作がないため\n切断しました。\""))
      << idle.Log();
  EXPECT_TRUE(idle.Replays().empty()) << "the idle user never sees the round end";
  ASSERT_TRUE(e2e::AllEndWell({&a, &b}, kRunSeconds));
  const std::string left = "seat " + e2e::RobotClients::FirstSeat(idle) + " left;";
  EXPECT_TRUE(e2e::RobotClients::OneLogs({&a, &b}, left)) << a.Log() << b.Log();
  const std::vector<std::string> replays = a.Replays();
  ASSERT_EQ(replays.size(), 1u);
  EXPECT_EQ(b.Replays(), replays);
  for (const std::string& round : replays) EXPECT_TRUE(Replays(round)) << round;
}

// A member of the room that is no daifugo client: it sits down, says it is ready and then, for
// its seat, sends a meld no hand can make as the answer to every question it may be asked.
class CheatingMember : public e2e::WireMember {
 public:
  CheatingMember(std::uint16_t relayPort, const std::string& secret)
      : WireMember(relayPort, kId, secret) {}

  // Answers every question until the master has it dropped; false when that does not come.
  bool CheatUntilDropped(double seconds) {
    SendNext(0);
    return Pump(
        [&] {
          for (; seen_ < client_.calls.size(); ++seen_) AnswerAfter(client_.calls[seen_]);
          return Dropped();
        },
        seconds);
  }

 private:
  static constexpr const char* kId = "900001";

  // After another seat's decision for question k, the next question may be this seat's.
  void AnswerAfter(const engine::net::NetCall& call) {
    if (const std::optional<std::int32_t> id = DecisionActionId(call)) SendNext(*id + 1);
  }
  // A pair of two different numbers for every seat: the relay's stamp leaves only its own.
  void SendNext(std::int32_t actionId) {
    daifugo::DfMeld meld;
    meld.type = daifugo::DfMeld::Type::PAIR;
    meld.addCard(
        daifugo::DfCard::GetCard(daifugo::DfCard::Suit::SPADE, daifugo::DfCard::Number::_03));
    meld.addCard(
        daifugo::DfCard::GetCard(daifugo::DfCard::Suit::HEART, daifugo::DfCard::Number::_05));
    meld.type = daifugo::DfMeld::Type::PAIR;
    for (int seat = 0; seat < 4; ++seat) {
      client_.client.Call(std::string(daifugo::table::GameManager::kEnqueueMeld),
                          engine::net::CallTarget::Others,
                          {daifugo::table::TableCallPayload::Meld(actionId, seat, meld, false)});
    }
  }
};

TEST_F(OnlineTableTest, AnImpossibleMeldGetsItsSenderDroppedAndTheOthersPlayOn) {
  Start();
  // One round: the robots would wait for a third human before the next.
  const std::vector<std::string> options = {"--humans", "3", "--rounds", "1"};
  AppProcess& a = Client("a", options);
  ASSERT_TRUE(e2e::RobotClients::EnteredRoom(a)) << a.Log();
  AppProcess& b = Client("b", options);
  ASSERT_TRUE(e2e::RobotClients::EnteredRoom(b)) << b.Log();
  CheatingMember cheat(static_cast<std::uint16_t>(run_->servers().relayPort()),
                       run_->servers().secret());
  const std::string lobby = daifugo::RoomManager::LobbyName(daifugo::URLDefinition::SERVER_MODE(),
                                                            daifugo::services::LobbyMode::Zenkoku);
  ASSERT_TRUE(cheat.JoinTheRoomOf(lobby));
  // The master closes the connection of the member whose seat made an impossible decision.
  EXPECT_TRUE(cheat.CheatUntilDropped(60)) << cheat.Events() << a.Log();
  ASSERT_TRUE(e2e::AllEndWell({&a, &b}, kRunSeconds));
  EXPECT_TRUE(e2e::RobotClients::OneLogs({&a, &b}, "left; the computer player decides it"))
      << a.Log() << b.Log();
  const std::vector<std::string> replays = a.Replays();
  ASSERT_EQ(replays.size(), 1u);
  EXPECT_EQ(b.Replays(), replays);
  for (const std::string& round : replays) EXPECT_TRUE(Replays(round)) << round;
}

TEST_F(OnlineTableTest, AClientKilledMidRoundResumesTheSameRoundAfterARestart) {
  // The relay drops a silent connection soon, so that the restarted client is new to it; not
  // so soon that a live client on a busy machine, between two of its frames, is dropped too.
  Start({"--peer-timeout-ms", "3000"});
  const std::vector<std::string> options = {"--humans", "3", "--rounds", "2"};
  AppProcess& a = Client("a", options);
  ASSERT_TRUE(e2e::RobotClients::EnteredRoom(a)) << a.Log();
  AppProcess& b = Client("b", options);
  ASSERT_TRUE(e2e::RobotClients::EnteredRoom(b)) << b.Log();
  AppProcess& c = Client("c", options);
  ASSERT_TRUE(c.WaitFor("round 1 seat", 30)) << c.Log();
  // Past the deal, so that the round has decisions to resume from even on a busy machine.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  c.Kill();
  // Once the relay has dropped the old connection the master's computer player decides the
  // seat, so that the restarted client is a returning member rather than a conflicting one.
  // The master decides it: the first to start, or the next one after it.
  const std::string left = "seat " + e2e::RobotClients::FirstSeat(c) + " left;";
  ASSERT_TRUE(e2e::RobotClients::OneLogs({&a, &b}, left, 30)) << a.Log() << b.Log();
  AppProcess& again = Client("c", options);
  ASSERT_TRUE(e2e::AllEndWell({&a, &b, &again}, kRunSeconds));
  EXPECT_TRUE(again.Logged("round 1 seat 2 resumed same round")) << again.Log();
  const std::vector<std::string> replays = a.Replays();
  ASSERT_EQ(replays.size(), 2u);
  EXPECT_EQ(b.Replays(), replays);
  EXPECT_EQ(again.Replays(), replays);
}

}  // namespace
