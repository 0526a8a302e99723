// Whole clients of a nationwide room when the game server dies under them in round 2 and
// comes back: no round loses its ranking points and no game its report. What each client
// owed was kept on disk and sent at its next start, once.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <map>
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

using e2e::AppProcess;

constexpr double kRunSeconds = 150;

// A client's own user id (the one player of its rounds it never records as met) and the
// ranking points its rounds gave it.
struct OwnRounds {
  std::int64_t userId = 0;
  std::int64_t points = 0;
  std::int64_t rounds = 0;
};

OwnRounds OwnRoundsOf(const daifugo::HistoryData& history) {
  std::set<std::string> met;
  for (const daifugo::HistoryPlayer& p : history.playersHistory) met.insert(p.uniqueId);
  OwnRounds own;
  for (const daifugo::PlayData& round : history.playDatas) {
    for (const daifugo::PlayData::Player& p : round.playerList) {
      if (met.contains(std::to_string(p.uniqueId))) continue;
      own.userId = p.uniqueId;
      own.points += p.pointOfRound();
    }
  }
  own.rounds = static_cast<std::int64_t>(history.playDatas.size());
  return own;
}

std::map<std::int64_t, std::int64_t> TotalScores(const e2e::ServerRecords& records) {
  std::map<std::int64_t, std::int64_t> scores;
  for (const e2e::StoredRankingScore& s : records.RankingScores()) {
    if (s.rankingId == "free_total") scores[s.userId] = s.score;
  }
  return scores;
}

using GameServerOutageTest = e2e::RobotRoomFixture;

TEST_F(GameServerOutageTest, AGameServerKilledInRound2LosesNoScoreAndNoReportOnceItIsBack) {
  std::vector<AppProcess*> first = StartFour({"--humans", "4", "--rounds", "3"});
  for (AppProcess* client : first)
    ASSERT_TRUE(client->WaitFor("round 2 seat", 90)) << client->Log();
  const std::string room = RoomOfFirstRound(first[0]->Log());
  ASSERT_FALSE(room.empty());
  run_->servers().KillGameServer();
  // Without the game server every client ends on the error scene of a failed request.
  for (AppProcess* client : first) EXPECT_EQ(client->Wait(kRunSeconds), 1) << client->Log();
  std::vector<OwnRounds> owedBefore;
  for (AppProcess* client : first) {
    const std::optional<daifugo::HistoryData> history = e2e::ReadHistory(client->dir());
    ASSERT_TRUE(history.has_value()) << client->dir();
    ASSERT_EQ(history->gameId, room);
    owedBefore.push_back(OwnRoundsOf(*history));
    EXPECT_EQ(owedBefore.back().rounds, 2) << client->Log();
    EXPECT_TRUE(std::filesystem::exists(client->dir() / "pendingUploads")) << client->Log();
  }
  ASSERT_TRUE(run_->servers().RestartGameServer()) << run_->servers().error();

  // Started again, each sends what it owed first, then plays a new game of one round.
  std::vector<AppProcess*> second = StartFour({"--humans", "4", "--rounds", "1"});
  ASSERT_TRUE(e2e::AllEndWell(second, kRunSeconds));

  const e2e::ServerRecords records(run_->servers().gameServerDatabase());
  const std::map<std::int64_t, std::int64_t> scores = TotalScores(records);
  const std::vector<e2e::StoredGameReport> reports = records.GameReports();
  for (std::size_t i = 0; i < second.size(); ++i) {
    const std::optional<daifugo::HistoryData> history = e2e::ReadHistory(second[i]->dir());
    ASSERT_TRUE(history.has_value());
    const OwnRounds before = owedBefore[i];
    const OwnRounds after = OwnRoundsOf(*history);
    ASSERT_EQ(after.userId, before.userId);
    // Every round of both games reached the all-time ranking, and each only once.
    const auto score = scores.find(before.userId);
    ASSERT_NE(score, scores.end()) << before.userId;
    EXPECT_EQ(score->second, before.points + after.points) << second[i]->Log();
    // The broken game's report came once, with every round that had ended.
    std::int64_t sent = 0;
    for (const e2e::StoredGameReport& r : reports) {
      if (r.userId != before.userId || r.gameId != room) continue;
      ++sent;
      EXPECT_EQ(r.roundCount, before.rounds);
      EXPECT_NE(r.action.find(",END,"), std::string::npos);
    }
    EXPECT_EQ(sent, 1) << second[i]->Log();
  }
}

}  // namespace
