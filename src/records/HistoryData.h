#pragma once
// What the history file keeps: the current game's id, resume flag, rounds, ranking points,
// spectators and lobby mode, and the players met recently. Read whole or not at all, so a
// damaged file never leaves half a history.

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

  std::string gameId;
  bool hasResumeData = false;
  std::vector<PlayData> playDatas;  // by round number ascending
  std::vector<RankingReportResult> rankingReportResults;
  std::vector<HistoryPlayer> playersHistory;  // oldest first
  std::vector<Audience> audiences;
  services::LobbyMode lastMode = services::LobbyMode::Standalone;

  void Write(BinaryWriter& writer) const;
  // Replaces this record only when the whole form reads; malformed bytes raise DataError.
  void Read(BinaryReader& reader);
  // The empty history of a missing or unreadable file.
  void Reset() { *this = HistoryData(); }

  bool operator==(const HistoryData&) const = default;
};

}  // namespace daifugo
