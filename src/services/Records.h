#pragma once
// What lower subsystems call of the match records: the rule and round records of the current
// match, the action log and the rankings; and what the game-server client hands them of its
// answers. Every method has one comment line and no body: services::AbsentRecords is the
// implementation in force until the app installs the real one (nothing recorded, no rankings).

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Task.h"
#include "rules/DfGame.h"
#include "services/LobbyMode.h"
#include "services/RankingMaster.h"
#include "services/RoundRecord.h"

namespace daifugo {
class MessagePackData;
}

namespace daifugo::services {

class RoomMember;
class RoundRecord;

class Records {
 public:
  using Members = std::vector<RoomMember*>;

  virtual ~Records() = default;

  // ---- the match history ----
  // Stores the rule of the current match.
  virtual void SetRule(const DfRule& rule) = 0;
  // Opens the current round's record for the current game id and those members.
  virtual void CreatePlayData(const Members& players) = 0;
  // The record of the round being played, or none.
  virtual const RoundRecord* PlayDataCurrent() const = 0;
  // Scores the current record from the finished engine, adds it to the history and saves.
  virtual void FinishPlayData(const DfGame& game) = 0;
  // The recorded rounds of the current match.
  virtual std::vector<const RoundRecord*> PlayDatas() const = 0;
  // Adds points to the ranking report result of (ranking id, current game id).
  virtual void AddReportResult(const std::string& rankingId, std::int32_t point) = 0;
  // Records that there is no match to resume and saves the history.
  virtual void ClearResumeData() = 0;
  // Deletes the whole match history and its file.
  virtual void HistoryClear() = 0;
  // Starts or continues the record of the room's game (a room created or joined).
  virtual void InitGame(const std::string& gameId) = 0;
  // True when the history's game id is that one.
  virtual bool CheckSameRoomId(const std::string& gameId) const = 0;
  // The history's game id ("" when none).
  virtual std::string GameId() const = 0;
  // True when the history's game was not left in an orderly way and may be rejoined.
  virtual bool HasResumeData() const = 0;
  // The lobby mode the history's game was played in.
  virtual LobbyMode LastMode() const = 0;
  // The word of the history's password room, for rejoining it ("" when none).
  virtual std::string ResumePassword() const = 0;
  // Follows a roster change: seats that changed hands, spectators and the players met.
  virtual void UpdatePlayers(const Members& players, const Members& audiences) = 0;
  // The bytes of a round record (as sent to other clients); empty for a foreign record.
  virtual std::vector<std::uint8_t> PlayDataBytes(const RoundRecord& record) const = 0;
  // Adds a round record received as bytes; malformed bytes are logged and dropped.
  virtual void AddPlayDataBytes(std::span<const std::uint8_t> bytes, bool overwrite) = 0;
  // A round record read from the front of the bytes, with the count of bytes it took; none
  // when the bytes hold no record of this kind. Malformed bytes throw.
  virtual std::unique_ptr<RoundRecord> ReadPlayData(std::span<const std::uint8_t> bytes,
                                                    std::size_t& used) const = 0;
  // Adds a round record read by ReadPlayData; an equal round is replaced only with overwrite.
  virtual void AddPlayData(const RoundRecord& record, bool overwrite) = 0;
  // The newest stored round with that player, or none.
  virtual const RoundRecord* GetPlayDataLast(std::int32_t uniqueId) const = 0;
  // Sends the action log as the game report of the history's game; nothing without a log.
  virtual engine::Task SendGameReport() = 0;

  // ---- the action log ----
  // The round start.
  virtual void AddStartRound(const DfGame& game, const Members& players) = 0;
  // The exchange start.
  virtual void AddStartSwap(const DfGame& game, const Members& players) = 0;
  // The round end.
  virtual void AddEndRound(const DfGame& game, const Members& players) = 0;
  // A seat member's turn decision with the seconds the user spent (0 for other seats).
  virtual void AddAction(DfGame::Action action, const DfMeld* meld, const RoomMember& member,
                         float spentTime) = 0;
  // The room's members by networking nickname, after a join and every entry or exit.
  virtual void AddUpdatePlayers(const std::vector<std::string>& nicknames) = 0;
  // A chat message shown in the chat window that is not a system line.
  virtual void AddChat(std::int32_t senderId, std::string_view text) = 0;
  // An exchange, 7-pass, 10-discard or queen-bomber choice.
  virtual void AddCards(DfGame::GetCardsType type, int num, const DfGame::CardList& cards,
                        const RoomMember& member, float spentTime) = 0;

  // ---- the rankings ----
  // The ranking definitions.
  virtual std::vector<RankingMaster> Masters() const = 0;
  // Sends a round's points for that rule ("exec_ranking"); onResult runs when it has finished.
  virtual void ReportScore(const std::string& ruleString, std::int32_t point,
                           std::function<void()> onResult) = 0;
  // True when that rule string is the running event ranking's rule (false for "").
  virtual bool IsEventRule(std::string_view ruleString) const = 0;
  // Reads the ranking masters ("ranking_master") of a game-server answer.
  virtual void RankingParseResponseMaster(const MessagePackData& answer) = 0;
};

}  // namespace daifugo::services
