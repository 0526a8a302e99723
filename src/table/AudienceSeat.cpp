/*
 * Scores computer seats and picks the lowest score for a spectator to take over, and chooses a
 * sign from the spectator's place in the queue. Target finds a roster member's seat by id and
 * scores it with GetRankOrder. SignOf works apart from both, and no state is kept between calls.
 */
#include "table/AudienceSeat.h"

#include <algorithm>
#include <climits>

#include "rules/DfGame.h"
#include "services/RoomMember.h"

namespace daifugo::table {
namespace {

const DfPlayer* SeatOf(const DfGame& game, int dfId) {
  for (const auto& player : game.players) {
    if (player->id == dfId) return player.get();
  }
  return nullptr;
}

}  // namespace

// Rank value 1 after a previous value 3 scores 13; an unranked seat without a previous rank scores
// 20 + 2 = 22.
int AudienceSeat::GetRankOrder(DfGameRank rank, DfGameRank rankZenkai) {
  const int now = rank == DfGameRank::NONE ? 20 : 10 * static_cast<int>(rank);
  const int before = rankZenkai == DfGameRank::NONE ? 2 : static_cast<int>(rankZenkai);
  return now + before;
}

const services::RoomMember* AudienceSeat::Target(const std::vector<services::RoomMember*>& players,
                                                 const DfGame* game) {
  const services::RoomMember* best = nullptr;
  int bestOrder = INT_MAX;
  for (const services::RoomMember* member : players) {
    if (member == nullptr || !member->isNpc()) continue;
    if (game == nullptr) return member;
    const DfPlayer* seat = SeatOf(*game, member->dfId());
    // A computer player without a seat in the game is passed over, so the result can be null
    // although the roster has one.
    if (seat == nullptr) continue;
    const int order = GetRankOrder(seat->rank, game->getRankZenkai(seat));
    if (order < bestOrder) {
      best = member;
      bestOrder = order;
    }
  }
  return best;
}

std::string_view AudienceSeat::SignOf(const std::vector<services::RoomMember*>& players,
                                      const std::vector<services::RoomMember*>& audiences,
                                      int ownUniqueId) {
  const auto npc = std::count_if(players.begin(), players.end(),
                                 [](const services::RoomMember* m) { return m && m->isNpc(); });
  for (std::size_t k = 0; k < audiences.size(); ++k) {
    if (audiences[k] != nullptr && audiences[k]->uniqueId() == ownUniqueId) {
      // k starts at 0: with two computer players, places 0 and 1 get the join sign. A null entry
      // still takes up a place.
      return static_cast<std::ptrdiff_t>(k) < npc ? kSignJoinNextRound : kSign;
    }
  }
  return kSign;
}

}  // namespace daifugo::table
