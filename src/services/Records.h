#pragma once
// What lower subsystems call of the match records: the rule and round records of the current
// match, the action log and the rankings; and what the game-server client hands them of its
// answers. Every method has one comment line; a method whose caller tolerates absence has a
// body with the safe answer, so the base class itself is the implementation in force until
// the app installs the real one (nothing recorded, no rankings).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "rules/DfGame.h"
#include "services/RankingMaster.h"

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
