/*
 * Turns a match history into ranked result rows. Create folds the rounds into one row per
 * uniqueId, filters out computer players unless the game is standalone, checks the sum for a
 * friends game, then sorts, ranks and appends spectators. The order of these steps matters: the
 * sum and the ranks see only the rows left by the filter, and spectators join after ranking, so
 * they keep rank 0 and don't shift anyone else's.
 */
#include "screens/records/GameResultPlayers.h"

#include <algorithm>
#include <exception>

#include "foundation/Utility.h"
#include "online/PlayerInfo.h"

namespace daifugo {
namespace {

using Row = GameResultPlayers::Row;

// A later round overwrites the points instead of adding to them: rounds with 3 and then 5 leave 5.
// A player absent from the last round keeps the total of the last round they were in.
std::vector<Row> TotalsOfLastRounds(const HistoryData& history) {
  std::vector<Row> rows;
  for (const PlayData& round : history.playDatas) {
    for (const PlayData::Player& p : round.playerList) {
      auto found = std::find_if(rows.begin(), rows.end(),
                                [&](const Row& r) { return r.uniqueId == p.uniqueId; });
      if (found == rows.end()) {
        rows.push_back({p.uniqueId, p.name, p.pointOfGame, 0, false});
      } else {
        found->point = p.pointOfGame;
      }
    }
  }
  return rows;
}

JsonMap RowJson(const Row& row) {
  return {{"uniqueId", static_cast<int>(row.uniqueId)},
          {"name", row.name},
          {"point", static_cast<int>(row.point)},
          {"rank", row.rank},
          {"isAudience", row.isAudience}};
}

}  // namespace

std::string GameResultPlayers::SumReport(std::int32_t sum, const HistoryData& history,
                                         const std::vector<Row>& rows) {
  std::string text = "Error:sum of point is " + std::to_string(sum) + "\n";
  text += "hm.playDatas=\n";
  for (const PlayData& round : history.playDatas)
    text += Utility::JsonEncode(round.ToJson()) + ",\n";
  text += "players=\n";
  for (const Row& row : rows) text += Utility::JsonEncode(RowJson(row)) + ",\n";
  return text;
}

std::vector<Row> GameResultPlayers::Create(const HistoryData& history, bool isStandalone,
                                           bool isFriends,
                                           const std::function<void(const std::string&)>& addLog) {
  std::vector<Row> rows = TotalsOfLastRounds(history);
  if (!isStandalone) {
    std::erase_if(rows, [](const Row& r) { return PlayerInfo::IsNpc(r.uniqueId); });
  }
  if (isFriends) {
    std::int32_t sum = 0;
    for (const Row& r : rows) sum += r.point;
    if (sum != 0 && addLog) {
      // If building the report throws, the exception's message is logged in its place and Create
      // goes on to rank the rows.
      try {
        addLog(SumReport(sum, history, rows));
      } catch (const std::exception& e) {
        addLog(e.what());
      }
    }
  }
  // Stable, so players with equal points stay in the order in which they first appeared in the
  // rounds.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const Row& a, const Row& b) { return a.point > b.point; });
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Points 10, 5, 5, 2 give ranks 1, 2, 2, 3. Each row is compared with the one before it, so
    // the rows must already be sorted.
    rows[i].rank = i == 0 ? 1 : rows[i - 1].rank + (rows[i].point != rows[i - 1].point ? 1 : 0);
  }
  for (const HistoryData::Audience& a : history.audiences) {
    // The search covers spectators added by earlier passes too, so an id repeated in audiences
    // gets one row.
    const bool listed =
        std::any_of(rows.begin(), rows.end(), [&](const Row& r) { return r.uniqueId == a.id; });
    if (!listed) rows.push_back({a.id, a.name, 0, 0, true});
  }
  return rows;
}

}  // namespace daifugo
