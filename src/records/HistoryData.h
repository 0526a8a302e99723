#pragma once
// What the history file keeps: the current game's id, resume flag, rounds, ranking points,
// spectators and lobby mode, and the players met recently; after them a tail with its own
// version byte holds the current game's room password, so that a resumed password room
// still knows its word. Files written before the tail existed load with no word. Read whole
// or not at all, so a damaged file never leaves half a history.

#include <cstdint>
#include <string>
#include <vector>

#include "records/HistoryPlayer.h"
#include "records/PlayData.h"
#include "records/RankingReportResult.h"
#include "rules/BinaryReader.h"
#include "rules/BinaryWriter.h"
#include "services/LobbyMode.h"

namespace daifugo {

class HistoryData {
 public:
  // A spectator of the current game.
  struct Audience {
    // Combined with the user id in the stored bytes.
    static constexpr std::int32_t KEY = 0x1E7D42B5;

    std::int32_t id = 0;
    std::string name;

    bool operator==(const Audience&) const = default;
  };

  // At most this many rounds and players met are kept.
  static constexpr std::size_t HISTORY_MAX = 99;
  // The version of the tail after the lobby mode (1: the password).
  static constexpr std::uint8_t kTailVersion = 1;

  std::string gameId;
  bool hasResumeData = false;
  std::vector<PlayData> playDatas;  // by round number ascending
  std::vector<RankingReportResult> rankingReportResults;
  std::vector<HistoryPlayer> playersHistory;  // oldest first
  std::vector<Audience> audiences;
  services::LobbyMode lastMode = services::LobbyMode::Standalone;
  // The word typed for (or received with an invitation to) the current game's password room;
  // empty in every other room.
  std::string password;

  void Write(BinaryWriter& writer) const;
  // Replaces this record only when the whole form reads; malformed bytes raise DataError.
  void Read(BinaryReader& reader);
  // The empty history of a missing or unreadable file.
  void Reset() { *this = HistoryData(); }

  bool operator==(const HistoryData&) const = default;
};

}  // namespace daifugo
