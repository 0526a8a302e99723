#pragma once
// What lower subsystems call of the match records: the rule and round records of the current
// match, the action log and the rankings; and what the game-server client hands them of its
// answers. Every method has one comment line; a method whose caller tolerates absence has a
// body with the safe answer, so the base class itself is the implementation in force until
// the app installs the real one (nothing recorded, no rankings).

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
  virtual void SetRule(const DfRule& rule) { (void)rule; }
  // Opens the current round's record for the current game id and those members.
  virtual void CreatePlayData(const Members& players) { (void)players; }
  // The record of the round being played, or none.
  virtual const RoundRecord* PlayDataCurrent() const { return nullptr; }
  // Scores the current record from the finished engine, adds it to the history and saves.
  virtual void FinishPlayData(const DfGame& game) { (void)game; }
  // The recorded rounds of the current match.
  virtual std::vector<const RoundRecord*> PlayDatas() const { return {}; }
  // Adds points to the ranking report result of (ranking id, current game id).
  virtual void AddReportResult(const std::string& rankingId, std::int32_t point) {
    (void)rankingId;
    (void)point;
  }
  // Records that there is no match to resume and saves the history.
  virtual void ClearResumeData() {}
  // Deletes the whole match history and its file.
  virtual void HistoryClear() = 0;
  // Starts or continues the record of the room's game (a room created or joined).
  virtual void InitGame(const std::string& gameId) { (void)gameId; }
  // True when the history's game id is that one.
  virtual bool CheckSameRoomId(const std::string& gameId) const {
    (void)gameId;
    return false;
  }
  // The history's game id ("" when none).
  virtual std::string GameId() const { return {}; }
  // True when the history's game was not left in an orderly way and may be rejoined.
  virtual bool HasResumeData() const { return false; }
  // The lobby mode the history's game was played in.
  virtual LobbyMode LastMode() const { return LobbyMode::Standalone; }
  // The word of the history's password room, for rejoining it ("" when none).
  virtual std::string ResumePassword() const { return {}; }
  // Follows a roster change: seats that changed hands, spectators and the players met.
  virtual void UpdatePlayers(const Members& players, const Members& audiences) {
    (void)players;
    (void)audiences;
  }
  // The bytes of a round record (as sent to other clients); empty for a foreign record.
  virtual std::vector<std::uint8_t> PlayDataBytes(const RoundRecord& record) const {
    (void)record;
    return {};
  }
  // Adds a round record received as bytes; malformed bytes are logged and dropped.
  virtual void AddPlayDataBytes(std::span<const std::uint8_t> bytes, bool overwrite) {
    (void)bytes;
    (void)overwrite;
  }
  // A round record read from the front of the bytes, with the count of bytes it took; none
  // when the bytes hold no record of this kind. Malformed bytes throw.
  virtual std::unique_ptr<RoundRecord> ReadPlayData(std::span<const std::uint8_t> bytes,
                                                    std::size_t& used) const {
    (void)bytes;
    used = 0;
    return nullptr;
  }
  // Adds a round record read by ReadPlayData; an equal round is replaced only with overwrite.
  virtual void AddPlayData(const RoundRecord& record, bool overwrite) {
    (void)record;
    (void)overwrite;
  }
  // The newest stored round with that player, or none.
  virtual const RoundRecord* GetPlayDataLast(std::int32_t uniqueId) const {
    (void)uniqueId;
    return nullptr;
  }
  // Sends the action log as the game report of the history's game; nothing without a log.
  virtual engine::Task SendGameReport() { return {}; }

  // ---- the action log ----
  // The round start.
  virtual void AddStartRound(const DfGame& game, const Members& players) {
    (void)game;
    (void)players;
  }
  // The exchange start.
  virtual void AddStartSwap(const DfGame& game, const Members& players) {
    (void)game;
    (void)players;
  }
  // The round end.
  virtual void AddEndRound(const DfGame& game, const Members& players) {
    (void)game;
    (void)players;
  }
  // A seat member's turn decision with the seconds the user spent (0 for other seats).
  virtual void AddAction(DfGame::Action action, const DfMeld* meld, const RoomMember& member,
                         float spentTime) {
    (void)action;
    (void)meld;
    (void)member;
    (void)spentTime;
  }
  // The room's members by networking nickname, after a join and every entry or exit.
  virtual void AddUpdatePlayers(const std::vector<std::string>& nicknames) { (void)nicknames; }
  // A chat message shown in the chat window that is not a system line.
  virtual void AddChat(std::int32_t senderId, std::string_view text) {
    (void)senderId;
    (void)text;
  }
  // An exchange, 7-pass, 10-discard or queen-bomber choice.
  virtual void AddCards(DfGame::GetCardsType type, int num, const DfGame::CardList& cards,
                        const RoomMember& member, float spentTime) {
    (void)type;
    (void)num;
    (void)cards;
    (void)member;
    (void)spentTime;
  }

  // ---- the rankings ----
  // The ranking definitions.
  virtual std::vector<RankingMaster> Masters() const { return {}; }
  // Sends a round's points for that rule ("exec_ranking"); onResult runs when it has finished.
  virtual void ReportScore(const std::string& ruleString, std::int32_t point,
                           std::function<void()> onResult) {
    (void)ruleString;
    (void)point;
    (void)onResult;
  }
  // True when that rule string is the running event ranking's rule (false for "").
  virtual bool IsEventRule(std::string_view ruleString) const {
    (void)ruleString;
    return false;
  }
  // Reads the ranking masters ("ranking_master") of a game-server answer.
  virtual void RankingParseResponseMaster(const MessagePackData& answer);
};

}  // namespace daifugo::services
