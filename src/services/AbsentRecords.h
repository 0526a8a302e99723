/*
 * Declares a stateless implementation of the records interface. A derived class inherits an answer
 * for every method declared here, so it can replace a few and still be complete for these; but the
 * inherited answers don't follow its overrides, so methods that belong together, such as adding a
 * record and getting the last one, need overriding together.
 */
#pragma once
// The match records in force while the app has installed none (nothing recorded, no rankings):
// the interface's safe answers, and a log line for each duty that cannot be done. Test fakes
// derive from it and override what they need.

#include "services/Records.h"

namespace daifugo::services {

class AbsentRecords : public Records {
 public:
  // The override keyword on each method turns a changed signature in the interface into a compile
  // error instead of a silently separate function.
  void SetRule(const DfRule& rule) override;
  void CreatePlayData(const Members& players) override;
  // This is a plain pointer, which hands over no ownership; here it is null.
  const RoundRecord* PlayDataCurrent() const override;
  void FinishPlayData(const DfGame& game) override;
  std::vector<const RoundRecord*> PlayDatas() const override;
  void AddReportResult(const std::string& rankingId, std::int32_t point) override;
  void ClearResumeData() override;
  void HistoryClear() override;
  void InitGame(const std::string& gameId) override;
  bool CheckSameRoomId(const std::string& gameId) const override;
  std::string GameId() const override;
  bool HasResumeData() const override;
  LobbyMode LastMode() const override;
  std::string ResumePassword() const override;
  void UpdatePlayers(const Members& players, const Members& audiences) override;
  std::vector<std::uint8_t> PlayDataBytes(const RoundRecord& record) const override;
  void AddPlayDataBytes(std::span<const std::uint8_t> bytes, bool overwrite) override;
  // Unlike the plain pointers of the other getters, the unique_ptr gives the record to the caller.
  // The span owns no bytes, so the buffer must stay alive during the call.
  std::unique_ptr<RoundRecord> ReadPlayData(std::span<const std::uint8_t> bytes,
                                            std::size_t& used) const override;
  void AddPlayData(const RoundRecord& record, bool overwrite) override;
  const RoundRecord* GetPlayDataLast(std::int32_t uniqueId) const override;
  engine::Task SendGameReport() override;
  void AddStartRound(const DfGame& game, const Members& players) override;
  void AddStartSwap(const DfGame& game, const Members& players) override;
  void AddEndRound(const DfGame& game, const Members& players) override;
  // The meld is passed by pointer, so an override has to allow for null, while the member is a
  // reference and must exist.
  void AddAction(DfGame::Action action, const DfMeld* meld, const RoomMember& member,
                 float spentTime) override;
  void AddUpdatePlayers(const std::vector<std::string>& nicknames) override;
  void AddChat(std::int32_t senderId, std::string_view text) override;
  void AddCards(DfGame::GetCardsType type, int num, const DfGame::CardList& cards,
                const RoomMember& member, float spentTime) override;
  std::vector<RankingMaster> Masters() const override;
  void ReportScore(const std::string& ruleString, std::int32_t point,
                   std::function<void()> onResult) override;
  bool IsEventRule(std::string_view ruleString) const override;
  void RankingParseResponseMaster(const MessagePackData& answer) override;
};

}  // namespace daifugo::services
