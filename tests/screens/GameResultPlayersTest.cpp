/*
 * Checks how a match history becomes the rows of the result screen's player list. Round builds one
 * round from id and total pairs, Make passes a history to GameResultPlayers::Create and gathers
 * the rows together with the messages it logs, and IdsAndRanks cuts the rows down to what a
 * comparison needs. The tests share no state, since each builds its own HistoryData.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/records/GameResultPlayers.h"

namespace daifugo {
namespace {

using Row = GameResultPlayers::Row;
// Two below the largest 32-bit signed integer, so it still fits the id type; this id's row is
// dropped unless the game was practice.
constexpr std::int32_t kCom = 2147483645;

// One round whose players end it on those totals.
PlayData Round(int number, const std::vector<std::pair<std::int32_t, int>>& totals) {
  PlayData round;
  round.round = number;
  for (const auto& [id, point] : totals) {
    PlayData::Player p;
    p.uniqueId = id;
    p.name = std::to_string(id).insert(0, 1, 'p');
    p.pointOfGame = point;
    round.playerList.push_back(p);
  }
  return round;
}

struct Made {
  std::vector<Row> rows;
  std::vector<std::string> logs;
};

Made Make(const HistoryData& history, bool standalone, bool friends) {
  Made made;
  made.rows = GameResultPlayers::Create(history, standalone, friends,
                                        [&](const std::string& s) { made.logs.push_back(s); });
  return made;
}

std::vector<std::pair<std::int32_t, int>> IdsAndRanks(const std::vector<Row>& rows) {
  std::vector<std::pair<std::int32_t, int>> out;
  for (const Row& r : rows) out.emplace_back(r.uniqueId, r.rank);
  return out;
}

TEST(GameResultPlayersTest, LastRoundTotalsDenseRanksAndSpectators) {
  HistoryData history;
  // Round 2 decides: totals 10, 10 and 5 give ranks 1, 1 and 2, where round 1 would have given 1,
  // 2 and 3. The watcher has no total and gets rank 0.
  history.playDatas = {Round(1, {{1, 3}, {2, 1}, {3, 0}}), Round(2, {{1, 10}, {2, 10}, {3, 5}})};
  history.audiences = {{3, "p3"}, {7, "watcher"}};  // 3 also played: listed once
  const Made made = Make(history, false, false);
  EXPECT_EQ(IdsAndRanks(made.rows),
            (std::vector<std::pair<std::int32_t, int>>{{1, 1}, {2, 1}, {3, 2}, {7, 0}}));
  EXPECT_EQ(made.rows[0].point, 10);
  EXPECT_FALSE(made.rows[2].isAudience);
  EXPECT_TRUE(made.rows[3].isAudience);
  EXPECT_TRUE(made.logs.empty());
}

TEST(GameResultPlayersTest, ComputerPlayersStayOnlyAfterPractice) {
  HistoryData history;
  history.playDatas = {Round(1, {{1, 2}, {kCom, 1}})};
  EXPECT_EQ(Make(history, true, false).rows.size(), 2u);
  const Made online = Make(history, false, false);
  ASSERT_EQ(online.rows.size(), 1u);
  EXPECT_EQ(online.rows[0].uniqueId, 1);
}

TEST(GameResultPlayersTest, AFriendsTotalNotSummingToZeroIsReportedOnce) {
  struct Case {
    std::vector<std::pair<std::int32_t, int>> totals;
    bool friends;
    std::size_t logs;
  };
  // The first totals add up to 2+1-1-2 = 0 and log nothing. The others add up to 2, which is
  // logged after a friends game but not otherwise.
  for (const Case& c : std::vector<Case>{{{{1, 2}, {2, 1}, {3, -1}, {4, -2}}, true, 0},
                                         {{{1, 2}, {2, 1}, {3, -1}}, true, 1},
                                         {{{1, 2}, {2, 1}, {3, -1}}, false, 0}}) {
    HistoryData history;
    history.playDatas = {Round(1, c.totals)};
    const Made made = Make(history, false, c.friends);
    ASSERT_EQ(made.logs.size(), c.logs);
    if (c.logs == 0) continue;
    // rfind with position 0 can match only at the very start, so this is a prefix test.
    EXPECT_EQ(made.logs[0].rfind("Error:sum of point is 2\nhm.playDatas=\n", 0), 0u)
        << made.logs[0];
    EXPECT_NE(made.logs[0].find("players=\n"), std::string::npos);
  }
}

}  // namespace
}  // namespace daifugo
