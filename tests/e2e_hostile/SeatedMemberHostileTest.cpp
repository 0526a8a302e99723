// A seated member of a nationwide room who is no daifugo client, beside two whole clients
// (daifugo --online --robot) on the real relay and the real local game server: it sits down,
// says it is ready, and then either sends its seat's decisions ahead of their turn or never
// decides at all. The master closes it, the computer player takes its seat, and the two
// clients play their round to the end in lock step.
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
#include "server/URLDefinition.h"
#include "support/RobotClients.h"
#include "support/ServerRecords.h"
#include "support/WireMember.h"
#include "table/GameManager.h"
#include "table/TableCallPayload.h"
#include "wire/OnlineTicket.h"

namespace {

using e2e::AppProcess;

enum class Conduct {
  // Passes for its own seat a few actions ahead of the table, sent all along.
  AheadOfItsTurn,
  // Never a decision: its seat's time bank runs out on the master.
  Silent,
};

class SeatedMember : public e2e::WireMember {
 public:
  SeatedMember(std::uint16_t relayPort, const std::string& secret, Conduct conduct)
      : WireMember(relayPort, kId, secret), conduct_(conduct) {}

  // Behaves until the master has it dropped; false when that does not come in time.
  bool BehaveUntilDropped(double seconds) {
    auto next = std::chrono::steady_clock::now();
    return Pump(
        [&] {
          for (; seen_ < client_.calls.size(); ++seen_) Follow(client_.calls[seen_]);
          // Again and again from the round's start, so that its seat finds one waiting
          // whenever its turn comes, the round's first decision included.
          if (conduct_ == Conduct::AheadOfItsTurn && started_ &&
              std::chrono::steady_clock::now() >= next) {
            SendAhead();
            next += std::chrono::milliseconds(200);
          }
          return Dropped();
        },
        seconds);
  }

 private:
  static constexpr const char* kId = "900002";
  static constexpr std::int32_t kAhead = 3;

  // The round's start, and the newest decision of another seat, which tells the action the
  // table is at.
  void Follow(const engine::net::NetCall& call) {
    if (call.method == "StartGameWithRoundRPC") started_ = true;
    if (const std::optional<std::int32_t> id = DecisionActionId(call)) {
      lastSeen_ = std::max(lastSeen_, *id);
    }
  }
  // A pass a few actions beyond the next one, for every seat: the relay's stamp leaves only
  // its own.
  void SendAhead() {
    const std::int32_t later = lastSeen_ + 1 + kAhead;
    for (int seat = 0; seat < 4; ++seat) {
      client_.client.Call(std::string(daifugo::table::GameManager::kEnqueuePass),
                          engine::net::CallTarget::Others,
                          {daifugo::table::TableCallPayload::Pass(later, seat)});
    }
  }

  Conduct conduct_;
  bool started_ = false;
  std::int32_t lastSeen_ = 0;
};

struct Case {
  const char* name;
  Conduct conduct;
  // What a bug report of the clients holds of the member's seat; nothing asked when empty.
  const char* reported;
};

// The client's bug report as its data folder keeps it until the upload.
std::string BugReport(const AppProcess& client) {
  std::string text;
  for (const std::string& line : e2e::FileLines(client.dir() / "bugReport")) text += line + "\n";
  return text;
}

class SeatedMemberHostileTest : public ::testing::TestWithParam<Case> {
 protected:
  static constexpr double kRunSeconds = 180;
  enginetest::TempFolder folder_{"e2e-seated-member"};
};

TEST_P(SeatedMemberHostileTest, TheMasterClosesTheMemberAndTheOthersPlayTheirRoundOn) {
#ifdef DAIFUGO_SANITIZED
  GTEST_SKIP() << "online table runs are part of the release suite";
#endif
  const Case& c = GetParam();
  e2e::RobotClients run(folder_.path());
  ASSERT_TRUE(run.servers().ok()) << run.servers().error();
  // One round: the robots would wait for a third human before the next.
  const std::vector<std::string> options = {"--humans", "3", "--rounds", "1"};
  AppProcess& a = run.Start("a", options);
  ASSERT_TRUE(e2e::RobotClients::EnteredRoom(a)) << a.Log();
  AppProcess& b = run.Start("b", options);
  ASSERT_TRUE(e2e::RobotClients::EnteredRoom(b)) << b.Log();
  SeatedMember member(static_cast<std::uint16_t>(run.servers().relayPort()), run.servers().secret(),
                      c.conduct);
  const std::string lobby = daifugo::RoomManager::LobbyName(daifugo::URLDefinition::SERVER_MODE(),
                                                            daifugo::services::LobbyMode::Zenkoku);
  ASSERT_TRUE(member.JoinTheRoomOf(lobby));
  EXPECT_TRUE(member.BehaveUntilDropped(kRunSeconds)) << member.Events() << a.Log();
  for (AppProcess* p : {&a, &b}) ASSERT_EQ(p->Wait(kRunSeconds), 0) << p->Log();
  if (*c.reported != '\0') {
    // Reported by the clients that refused it, whether still in their data or uploaded.
    std::string reports = BugReport(a) + BugReport(b);
    for (const std::string& r :
         e2e::ServerRecords(run.servers().gameServerDatabase()).BugReports()) {
      reports += r;
    }
    EXPECT_NE(reports.find(c.reported), std::string::npos) << reports;
  }
  EXPECT_TRUE(e2e::RobotClients::OneLogs({&a, &b}, "left; the computer player decides it"))
      << a.Log() << b.Log();
  const std::vector<std::string> replays = a.Replays();
  ASSERT_EQ(replays.size(), 1u);
  EXPECT_EQ(b.Replays(), replays);
  for (const std::string& round : replays) EXPECT_TRUE(e2e::RobotClients::Rebuilds(round)) << round;
}

INSTANTIATE_TEST_SUITE_P(
    Conducts, SeatedMemberHostileTest,
    ::testing::Values(Case{"AheadOfItsTurn", Conduct::AheadOfItsTurn, "actionData.actionId="},
                      Case{"Silent", Conduct::Silent, ""}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
