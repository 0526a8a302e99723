#pragma once
// What lower subsystems call of the match records: the rule and round records of the current
// match, the action log and the rankings; and what the game-server client hands them of its
// answers. Every method has one comment line; a method whose caller tolerates absence has a
// body with the safe answer, so the base class itself is the implementation in force until
// the app installs the real one (nothing recorded, no rankings).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rules/DfGame.h"
#include "services/RankingMaster.h"
#include "services/RoundRecord.h"

namespace daifugo {
class BinaryReader;
class BinaryWriter;
class MessagePackData;
}  // namespace daifugo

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
  // Starts or continues the record of the game of that room id (empty: a new game, no id).
  virtual void InitGame(const std::string& gameId) { (void)gameId; }
  // True when the recorded game is the one of that room id.
  virtual bool CheckSameRoomId(const std::string& gameId) const {
    (void)gameId;
    return false;
  }
  // The newest recorded round whose players include that user, or none.
  virtual const RoundRecord* GetPlayDataLast(std::int32_t uniqueId) const {
    (void)uniqueId;
    return nullptr;
  }
  // Adds a finished round; an equal round number is replaced only with overwrite.
  virtual void AddPlayData(const RoundRecord& record, bool overwrite) {
    (void)record;
    (void)overwrite;
  }
  // Follows a roster change of the current room (seats that changed hands, players met).
  virtual void UpdatePlayers(const Members& players, const Members& audiences) {
    (void)players;
    (void)audiences;
  }
  // The binary form of a round record as it travels between clients.
  virtual void WritePlayData(const RoundRecord& record, BinaryWriter& writer) const {
    (void)record;
    (void)writer;
  }
  // A round record read from its binary form; a damaged form throws; none when unknown.
  virtual std::unique_ptr<RoundRecord> ReadPlayData(BinaryReader& reader) const {
    (void)reader;
    return nullptr;
  }

  // ---- the action log ----
  // The room's member list changed (their nicknames, in the service's order).
  virtual void AddUpdatePlayers(const std::vector<std::string>& memberList) { (void)memberList; }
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
  // Reads the ranking masters ("ranking_master") of a game-server answer.
  virtual void RankingParseResponseMaster(const MessagePackData& answer);
};

}  // namespace daifugo::services
