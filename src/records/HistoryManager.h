#pragma once
// The record of the game the user is in or last played, kept in one binary file: its id,
// finished rounds, ranking points, spectators, resume flag and lobby mode, and beside that
// the players met recently. The table records every round here, the room flow restores a
// returning player's points from it and the lobby resumes an unfinished game from it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Task.h"
#include "foundation/storage/SingletonComponent.h"
#include "records/HistoryData.h"
#include "records/LogManager.h"
#include "records/PendingUpload.h"
#include "rules/DfGame.h"
#include "rules/DfRule.h"

namespace daifugo::services {
class RoomMember;
}

namespace daifugo {

class HistoryManager : public SingletonComponent<HistoryManager>, public HistoryData {
 public:
  using Members = std::vector<services::RoomMember*>;

  // The history file's label in the data folder.
  static constexpr std::string_view KEY_HISTORY_PLAYERS = "r5ONCsFDNUx10";

  std::optional<PlayData> playDataCurrent;  // the round being played (not stored)
  std::optional<DfRule> lastRule;           // the current game's rule (not stored)

  // Starts or continues the record of a game; always sets the resume flag, takes the lobby
  // mode, clears the action log and saves.
  void InitGame(const std::string& id);
  bool CheckSameRoomId(const std::string& id) const { return gameId == id; }
  void ClearResumeData();
  void SetRule(const DfRule& rule) { lastRule = rule; }
  void CreatePlayData(const Members& players);
  // Scores the current round, adds it (replacing an equal round only on the master client)
  // and saves.
  void FinishPlayData(const DfGame& game);
  // Adds a finished round; a round number already stored is kept unless overwrite is asked.
  void AddPlayData(PlayData playData, bool overwrite);
  void UpdatePlayers(const Members& playerInfos, const Members& audienceInfos);
  void AddPlayerHistory(std::int32_t uniqueId, const std::string& name);
  void AddReportResult(const std::string& rankingId, std::int32_t point);
  // The newest stored round with that player, or none.
  const PlayData* GetPlayDataLast(std::int32_t uniqueId) const;
  // Keeps the game report as the action log stands (at a round end) on disk, as the draft
  // that is sent once the game is reported or left.
  void KeepReportDraft();
  // Sends the action log with this game's mode, id and rule (the log is cleared once the
  // server has taken it), and with it every other upload still owed.
  engine::Task SendGameReport();

  // Deletes the history file; what is in memory stays until the next run.
  static void Clear();
  void Load();
  // A failed write is logged; the game goes on with the history in memory.
  void Save();

 protected:
  void OnCreate() override { Load(); }

 private:
  PendingUpload GameReportUpload(const ActionLog& log) const;
};

}  // namespace daifugo
