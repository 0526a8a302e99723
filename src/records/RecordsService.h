/*
 * Declares the adapter behind the services' Records interface. It has no data members: whatever it
 * returns comes from the managers at the time of the call. Its includes name only the interface,
 * so users of this header do not depend on the managers.
 */
#pragma once
// The match records as the lower subsystems reach them through the services: the history
// store, the action log and the rankings.

#include "services/Records.h"

namespace daifugo {

class RecordsService : public services::Records {
 public:
  void SetRule(const DfRule& rule) override;
  void CreatePlayData(const Members& players) override;
  // Null when no round is current; the history store keeps ownership.
  const services::RoundRecord* PlayDataCurrent() const override;
  void FinishPlayData(const DfGame& game) override;
  std::vector<const services::RoundRecord*> PlayDatas() const override;
  void AddReportResult(const std::string& rankingId, std::int32_t point) override;
  void ClearResumeData() override;
  // Also drops the uploads still owed to the server, not just the stored rounds.
  void HistoryClear() override;
  void InitGame(const std::string& gameId) override;
  bool CheckSameRoomId(const std::string& gameId) const override;
  std::string GameId() const override;
  bool HasResumeData() const override;
  services::LobbyMode LastMode() const override;
  std::string ResumePassword() const override;
  void UpdatePlayers(const Members& players, const Members& audiences) override;
  std::vector<std::uint8_t> PlayDataBytes(const services::RoundRecord& record) const override;
  // Logs unreadable bytes and adds nothing, whereas ReadPlayData lets the error through.
  void AddPlayDataBytes(std::span<const std::uint8_t> bytes, bool overwrite) override;
  // The caller owns the returned record, which is not added to the history; AddPlayData does that.
  std::unique_ptr<services::RoundRecord> ReadPlayData(std::span<const std::uint8_t> bytes,
                                                      std::size_t& used) const override;
  void AddPlayData(const services::RoundRecord& record, bool overwrite) override;
  const services::RoundRecord* GetPlayDataLast(std::int32_t uniqueId) const override;
  engine::Task SendGameReport() override;

  // From here to AddCards the calls feed the action log; AddEndRound also has the history store
  // keep a report draft.
  void AddStartRound(const DfGame& game, const Members& players) override;
  void AddStartSwap(const DfGame& game, const Members& players) override;
  void AddEndRound(const DfGame& game, const Members& players) override;
  void AddAction(DfGame::Action action, const DfMeld* meld, const services::RoomMember& member,
                 float spentTime) override;
  void AddUpdatePlayers(const std::vector<std::string>& nicknames) override;
  void AddChat(std::int32_t senderId, std::string_view text) override;
  void AddCards(DfGame::GetCardsType type, int num, const DfGame::CardList& cards,
                const services::RoomMember& member, float spentTime) override;

  // Returns copies, so they stay valid when a later answer replaces the masters.
  std::vector<services::RankingMaster> Masters() const override;
  void ReportScore(const std::string& ruleString, std::int32_t point,
                   std::function<void()> onResult) override;
  bool IsEventRule(std::string_view ruleString) const override;
  // An answer without ranking masters leaves the current ones in place.
  void RankingParseResponseMaster(const MessagePackData& answer) override;
};

}  // namespace daifugo
