#pragma once
// The record of one round of one game: the lobby mode, when, which game and round, and for
// every seat the player, the rank reached and the points. The table opens it when a round
// starts and scores it when the round ends; the master client sends its bytes to the other
// clients; the history file keeps the rounds of the current game.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/JsonValue.h"
#include "rules/BinaryReader.h"
#include "rules/BinaryWriter.h"
#include "rules/DfGame.h"
#include "services/LobbyMode.h"
#include "services/RoundRecord.h"

namespace daifugo::services {
class RoomMember;
}

namespace daifugo {

class PlayData : public services::RoundRecord {
 public:
  using Mode = services::LobbyMode;
  using Members = std::vector<services::RoomMember*>;

  // Scrambles the user ids in the stored and sent bytes. Every client writes and reads the
  // same bytes, so this value must never change.
  static constexpr std::int32_t KEY = 0x2F6B1D93;

  struct Player {
    std::int32_t uniqueId = 0;
    std::string name;
    std::int32_t dfId = 0;
    DfGameRank rank = DfGameRank::DAIFUGO;
    std::int32_t pointOfRank = 0;
    std::int32_t pointOfBonus = 0;
    std::int32_t pointOfGame = 0;

    std::int32_t pointOfRound() const { return pointOfRank + pointOfBonus; }
    bool operator==(const Player&) const = default;
  };

  Mode mode = Mode::Zenkoku;
  std::int64_t time = 0;  // local date-time ticks
  std::string gameId;
  std::int32_t round = 0;
  // The seats' players in member order; in rank order once scored. (players() is the
  // converted list the table reads.)
  std::vector<Player> playerList;

  PlayData() = default;
  // Reads the binary form; malformed bytes raise DataError.
  explicit PlayData(BinaryReader& reader) { Read(reader); }
  // A new round of that game for those members: the current lobby mode, now, and each
  // member's seat, name and running points.
  PlayData(std::string gameId, const Members& playerInfos);

  void Write(BinaryWriter& writer) const;
  // Replaces this record only when the whole form reads.
  void Read(BinaryReader& reader);

  // Scores the round from the finished engine and sorts the players by rank.
  void SetRoundResult(const DfGame& game);
  // The player with that id, or none.
  Player* GetPlayer(std::int32_t uniqueId);
  const Player* GetPlayer(std::int32_t uniqueId) const;
  // The local user's player, or none.
  const Player* GetUser() const;
  // Seats that changed hands take their new member's id, name and running points.
  void UpdatePlayers(const Members& playerInfos);
  JsonMap ToJson() const;

  // The points of a rank in the nationwide and practice modes at a table of playerNum seats.
  static std::int32_t GetPointOfRnakZenkoku(DfGameRank rank, std::int32_t playerNum);
  // The points of the humans in rank order for a record of humanCount human players.
  static const std::vector<std::int32_t>& PointTableFriend(int humanCount);

  // ---- services::RoundRecord ----
  std::vector<services::RoundRecord::Player> players() const override;

  bool operator==(const PlayData& other) const {
    return mode == other.mode && time == other.time && gameId == other.gameId &&
           round == other.round && playerList == other.playerList;
  }

 private:
  void ScoreSeat(const DfPlayer& seat, Player& player, const DfGame& game, int humanCount,
                 int& humanIndex);
  void SortByRank();
};

}  // namespace daifugo
