// Whole clients of a nationwide room when the relay dies under them: every client ends on the
// error scene within the relay connection's time-out, without a crash; its Resume leads to the
// lobby, whose start sends the game's report with the action log and finds the old room gone
// with the old relay, so the resume flag is cleared; started again, the clients meet in a new
// room and play it.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/AllEndWell.h"
#include "support/ClientRecords.h"
#include "support/RobotClients.h"
#include "support/RobotRoomFixture.h"
#include "support/ServerRecords.h"

namespace {

using Clock = std::chrono::steady_clock;
using e2e::AppProcess;

constexpr double kRunSeconds = 150;
// The client's relay connection counts the relay as lost after this much silence.
constexpr double kRelayTimeoutSeconds = 10;

std::string FileText(const std::filesystem::path& file) {
  std::string text;
  for (const std::string& line : e2e::FileLines(file)) text += line + "\n";
  return text;
}

using RelayFaultTest = e2e::RobotRoomFixture;

TEST_F(RelayFaultTest, ARelayKilledMidRoundEndsEveryClientOnTheErrorSceneAndANewRoomPlaysAfter) {
  std::vector<AppProcess*> first = StartFour({"--humans", "4", "--rounds", "3"});
  // Round 1 is over on every client (its round is recorded) and round 2 is being dealt.
  for (AppProcess* client : first)
    ASSERT_TRUE(client->WaitFor("round 2 seat", 90)) << client->Log();
  const std::string room = RoomOfFirstRound(first[0]->Log());
  ASSERT_FALSE(room.empty());
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  run_->servers().KillRelay();
  const Clock::time_point killed = Clock::now();
  // A new relay on the same port knows none of the old connections: each client still has to
  // notice the silence itself.
  ASSERT_TRUE(run_->servers().RestartRelay());

  // Each ends on the error scene of a lost connection (back to the title, or resume) within
  // the connection's time-out.
  for (AppProcess* client : first) {
    const double left =
        kRelayTimeoutSeconds + 5 - std::chrono::duration<double>(Clock::now() - killed).count();
    EXPECT_TRUE(
        client->WaitFor("the error scene took over: mode 0 \"通信が切断されました。\"", left))
        << client->Log();
  }
  // Resume: back in the lobby, whose start sends the broken game's report and asks for the
  // room again; the room has gone with the old relay, so the resume flag is cleared.
  for (AppProcess* client : first) {
    EXPECT_EQ(client->Wait(60), 1) << client->Log();
    EXPECT_EQ(client->signal(), 0) << client->Log();
    EXPECT_TRUE(client->Logged("back in the lobby, the room is gone and the resume flag cleared"))
        << client->Log();
    // What it wrote survives the process: the bug report holds the end of the run.
    EXPECT_NE(FileText(client->dir() / "bugReport").find("the resume flag cleared"),
              std::string::npos)
        << FileText(client->dir() / "bugReport");
  }
  // Read back as the next start reads them: the broken game and its finished round are
  // still on record, its resume flag cleared, its mode the nationwide one.
  for (AppProcess* client : first) {
    const std::optional<daifugo::HistoryData> history = e2e::ReadHistory(client->dir());
    ASSERT_TRUE(history.has_value()) << client->dir();
    EXPECT_EQ(history->gameId, room);
    EXPECT_EQ(history->playDatas.size(), 1u);
    EXPECT_FALSE(history->hasResumeData);
    EXPECT_EQ(history->lastMode, daifugo::services::LobbyMode::Zenkoku);
  }
  // Every player's report of the broken game came with its action log and its finished round.
  const e2e::ServerRecords records(run_->servers().gameServerDatabase());
  std::set<std::int64_t> reported;
  for (const e2e::StoredGameReport& report : records.GameReports()) {
    if (report.gameId == room && report.roundCount == 1 && !report.action.empty()) {
      reported.insert(report.userId);
    }
  }
  EXPECT_EQ(reported.size(), 4u);

  // Started again, with no game left to resume, they meet in a new room and play it.
  std::vector<AppProcess*> second = StartFour({"--humans", "4", "--rounds", "1"});
  ASSERT_TRUE(e2e::AllEndWell(second, kRunSeconds));
  const std::string newRoom = RoomOfFirstRound(second[0]->Log());
  EXPECT_NE(newRoom, room);
  for (AppProcess* client : second) {
    EXPECT_FALSE(client->Logged("rejoin of room")) << client->Log();
    EXPECT_EQ(RoomOfFirstRound(client->Log()), newRoom) << client->Log();
  }
  // The first game's round and the new room's round, the same bytes on every client.
  const std::vector<std::string> replays = second[0]->Replays();
  ASSERT_EQ(replays.size(), 2u);
  for (AppProcess* client : second) EXPECT_EQ(client->Replays(), replays) << client->Log();
}

}  // namespace
