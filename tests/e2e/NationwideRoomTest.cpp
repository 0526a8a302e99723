// Four whole clients in one nationwide room: daifugo processes started one after another join
// a room at random through the real relay, wait until the roster holds the four humans, and
// play two rounds to the end. They log the same room and the same replay bytes; from the boot,
// the game server holds what each of them reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/AllEndWell.h"
#include "support/ClientRecords.h"
#include "support/RobotClients.h"
#include "support/RobotJournal.h"
#include "support/RobotRoomFixture.h"
#include "support/ServerRecords.h"

namespace {

using e2e::AppProcess;

constexpr double kRunSeconds = 150;

class NationwideRoomTest : public e2e::RobotRoomFixture {
 protected:
  // Four robots, each waiting for the four humans, all to their end.
  std::vector<AppProcess*> PlayTwoRoundsWithFour() {
    std::vector<AppProcess*> clients = StartFour({"--humans", "4", "--rounds", "2"});
    e2e::AllEndWell(clients, kRunSeconds);
    return clients;
  }
};

TEST_F(NationwideRoomTest, FourClientsStartedOneAfterAnotherPlayTwoRoundsInOneRoom) {
  const std::vector<AppProcess*> clients = PlayTwoRoundsWithFour();
  ASSERT_FALSE(HasFailure());
  // One room on every client, each in a seat of its own.
  const std::string room = RoomOfFirstRound(clients[0]->Log());
  ASSERT_FALSE(room.empty()) << clients[0]->Log();
  for (AppProcess* client : clients) EXPECT_EQ(RoomOfFirstRound(client->Log()), room);

  // The same bytes of both rounds everywhere, each rebuilt by the rules alone.
  const std::vector<std::string> replays = clients[0]->Replays();
  ASSERT_EQ(replays.size(), 2u);
  for (AppProcess* client : clients) EXPECT_EQ(client->Replays(), replays) << client->Log();
  for (const std::string& round : replays) EXPECT_TRUE(e2e::RobotClients::Rebuilds(round));
}

// One person from the boot with the computer players: the ready press fills the room, both
// rounds play, and the robot leaves for the game result and the title.
TEST_F(NationwideRoomTest, OnePlayerFromTheBootPlaysTwoRoundsToTheGameResult) {
  AppProcess& client = run_->StartScenario("a", "online", {"--humans", "1", "--rounds", "2"});
  ASSERT_EQ(client.Wait(kRunSeconds), 0) << client.Log() << e2e::RobotClients::JournalText(client);
  const std::string journal = e2e::RobotClients::JournalText(client);
  EXPECT_EQ(e2e::RobotClients::RoundDigests(client).size(), 2u) << journal;
  EXPECT_NE(journal.find("{\"event\":\"scene\",\"name\":\"GameResult\"}"), std::string::npos)
      << journal;
}

// After the last round the player stays for the next waiting room and leaves by its result
// button: the question, Yes, the game result with its report, and no room to resume.
TEST_F(NationwideRoomTest, OnePlayerFromTheBootLeavesByTheWaitingRoomsResultButton) {
  AppProcess& client = run_->StartScenario(
      "a", "online", {"--humans", "1", "--rounds", "2", "--robot-leave", "waiting-room"});
  ASSERT_EQ(client.Wait(kRunSeconds), 0) << client.Log() << e2e::RobotClients::JournalText(client);
  const std::string journal = e2e::RobotClients::JournalText(client);
  EXPECT_EQ(e2e::RobotClients::RoundDigests(client).size(), 2u) << journal;
  // From the waiting room's button on: its question, then the game result.
  const std::vector<e2e::JournalEvent> events =
      e2e::ReadJournal(e2e::RobotClients::robotLogFile(client));
  const auto leave = std::find_if(events.begin(), events.end(), [](const e2e::JournalEvent& e) {
    return e.kind == "step" && e["name"] == "waiting-room-result";
  });
  ASSERT_NE(leave, events.end()) << journal;
  std::vector<std::string> after;
  for (auto e = leave + 1; e != events.end(); ++e) {
    if (e->kind == "dialog") after.push_back("dialog " + (*e)["text"]);
    if (e->kind == "scene") after.push_back("scene " + (*e)["name"]);
  }
  ASSERT_GE(after.size(), 2u) << journal;
  EXPECT_EQ(after[0], "dialog 対戦を終了しますか？") << journal;
  EXPECT_EQ(after[1], "scene GameResult") << journal;

  const std::optional<daifugo::HistoryData> history = e2e::ReadHistory(client.dir());
  ASSERT_TRUE(history.has_value());
  EXPECT_FALSE(history->hasResumeData);
  const e2e::ServerRecords records(run_->servers().gameServerDatabase());
  const std::vector<e2e::StoredGameReport> reports = records.GameReports();
  EXPECT_TRUE(std::any_of(reports.begin(), reports.end(), [](const e2e::StoredGameReport& r) {
    return r.roundCount == 2 && !r.action.empty();
  }));
}

// The same from the boot, as four people would: each robot goes through the title's
// nationwide page and the lobby's random join, plays both rounds, and leaves the game result.
TEST_F(NationwideRoomTest, FourPlayersFromTheBootAreCreditedInTheRankingsAndReportTheGame) {
  std::vector<AppProcess*> clients = StartFour({"--humans", "4", "--rounds", "2"}, "online");
  ASSERT_TRUE(e2e::AllEndWell(clients, kRunSeconds));

  // Every journal saw the game result, and both rounds' replay digests agree everywhere.
  const std::vector<std::string> digests = e2e::RobotClients::RoundDigests(*clients[0]);
  EXPECT_EQ(digests.size(), 2u);
  for (AppProcess* client : clients) {
    const std::string journal = e2e::RobotClients::JournalText(*client);
    EXPECT_NE(journal.find("{\"event\":\"scene\",\"name\":\"GameResult\"}"), std::string::npos)
        << journal;
    EXPECT_EQ(e2e::RobotClients::RoundDigests(*client), digests) << journal;
  }

  // Each player's rounds reached the nationwide rankings, and each sent its game report.
  const e2e::ServerRecords records(run_->servers().gameServerDatabase());
  std::set<std::int64_t> ranked, reported;
  for (const e2e::StoredRankingScore& score : records.RankingScores()) {
    if (score.score > 0) ranked.insert(score.userId);
  }
  for (const e2e::StoredGameReport& report : records.GameReports()) {
    if (report.roundCount == 2 && !report.action.empty()) reported.insert(report.userId);
  }
  EXPECT_EQ(ranked.size(), 4u);
  EXPECT_EQ(reported.size(), 4u);
}

// On a relay of four ports the fresh accounts' user ids 1 to 4 each pick a port of their own:
// the random joins that find the room on another port are sent there and play in it.
class NationwideRoomOnSeveralPortsTest : public NationwideRoomTest {
 protected:
  // Verbose: the relay logs each client it sends to another port.
  std::vector<std::string> RelayOptions() const override {
    return {"--port-count", "4", "--verbose"};
  }
};

TEST_F(NationwideRoomOnSeveralPortsTest, FourPlayersFromTheBootOnTheirOwnPortsPlayInOneRoom) {
  std::vector<AppProcess*> clients = StartFour({"--humans", "4", "--rounds", "1"}, "online");
  ASSERT_TRUE(e2e::AllEndWell(clients, kRunSeconds));
  const std::string relayLog = run_->servers().relay().LogText();
  EXPECT_NE(relayLog.find(" goes to port "), std::string::npos) << relayLog;

  const std::string room = RoomOfFirstRound(clients[0]->Log());
  ASSERT_FALSE(room.empty()) << clients[0]->Log();
  const std::vector<std::string> digests = e2e::RobotClients::RoundDigests(*clients[0]);
  EXPECT_EQ(digests.size(), 1u);
  for (AppProcess* client : clients) {
    const std::string journal = e2e::RobotClients::JournalText(*client);
    EXPECT_EQ(RoomOfFirstRound(client->Log()), room) << client->Log();
    EXPECT_EQ(e2e::RobotClients::RoundDigests(*client), digests) << journal;
    EXPECT_NE(journal.find("{\"event\":\"scene\",\"name\":\"GameResult\"}"), std::string::npos)
        << journal;
  }
}

}  // namespace
