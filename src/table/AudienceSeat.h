// The spectator's side of the table: which computer seat a spectator would take over, and
// which sign he is shown. A computer seat that finished best comes first, an unfinished one
// next, one that finished poorly last; the previous round's rank breaks ties.
#pragma once

#include <string_view>
#include <vector>

#include "rules/DfGameRank.h"

namespace daifugo {
class DfGame;
}

namespace daifugo::services {
class RoomMember;
}

namespace daifugo::table {

class AudienceSeat {
 public:
  static constexpr std::string_view kSign = "watch_sign";
  static constexpr std::string_view kSignJoinNextRound = "watch_sign_join_next_round";
  static constexpr std::string_view kTakeoverQuestion =
      "対戦の途中ですが\r\nコンピュータと交代しますか？\r\n「いいえ」を選んだ場合\r\n次のラウンドから参加します。";

  AudienceSeat() = delete;

  // 10 x the current rank (20 unranked) + the previous round's rank (2 without one).
  static int GetRankOrder(DfGameRank rank, DfGameRank rankZenkai);
  // The computer seat member a spectator would take: the first computer player of the
  // roster without an engine, otherwise the one whose seat has the lowest rank order (the
  // earlier in the roster on equal orders); none without computer players.
  static const services::RoomMember* Target(const std::vector<services::RoomMember*>& players,
                                            const DfGame* game);
  // The sign a spectator sees: "join next round" while his place among the spectators is
  // within the number of computer seats, the plain sign otherwise.
  static std::string_view SignOf(const std::vector<services::RoomMember*>& players,
                                 const std::vector<services::RoomMember*>& audiences,
                                 int ownUniqueId);
};

}  // namespace daifugo::table
