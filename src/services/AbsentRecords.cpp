/*
 * Stands in for match records without storing anything: what the Add, Create and Update methods
 * receive is dropped, so the getters stay at null, empty or false whatever was called before. Only
 * clearing the history and receiving ranking masters leave a line in the log.
 */
#include "services/AbsentRecords.h"

#include "services/AbsentReader.h"

namespace daifugo::services {

void AbsentRecords::HistoryClear() {
  AbsentReader::ReportHook("history clear");
}

void AbsentRecords::SetRule(const DfRule&) {}

void AbsentRecords::CreatePlayData(const Members&) {}

// Null even right after CreatePlayData, so callers must test the pointer before reading a round.
const RoundRecord* AbsentRecords::PlayDataCurrent() const {
  return nullptr;
}

void AbsentRecords::FinishPlayData(const DfGame&) {}

std::vector<const RoundRecord*> AbsentRecords::PlayDatas() const {
  return {};
}

void AbsentRecords::AddReportResult(const std::string&, std::int32_t) {}

void AbsentRecords::ClearResumeData() {}

void AbsentRecords::InitGame(const std::string&) {}

// False for every id, also for the one GameId() returns or InitGame was just given.
bool AbsentRecords::CheckSameRoomId(const std::string&) const {
  return false;
}

std::string AbsentRecords::GameId() const {
  return {};
}

bool AbsentRecords::HasResumeData() const {
  return false;
}

LobbyMode AbsentRecords::LastMode() const {
  return LobbyMode::Standalone;
}

std::string AbsentRecords::ResumePassword() const {
  return {};
}

void AbsentRecords::UpdatePlayers(const Members&, const Members&) {}

std::vector<std::uint8_t> AbsentRecords::PlayDataBytes(const RoundRecord&) const {
  return {};
}

void AbsentRecords::AddPlayDataBytes(std::span<const std::uint8_t>, bool) {}

// The out parameter is set even though no record is read, so the caller never sees an
// indeterminate count. A loop that adds it to its position would stay put (12 + 0 = 12), so the
// null result has to end the loop.
std::unique_ptr<RoundRecord> AbsentRecords::ReadPlayData(std::span<const std::uint8_t>,
                                                         std::size_t& used) const {
  used = 0;
  return nullptr;
}

void AbsentRecords::AddPlayData(const RoundRecord&, bool) {}

const RoundRecord* AbsentRecords::GetPlayDataLast(std::int32_t) const {
  return nullptr;
}

engine::Task AbsentRecords::SendGameReport() {
  return {};
}

void AbsentRecords::AddStartRound(const DfGame&, const Members&) {}

void AbsentRecords::AddStartSwap(const DfGame&, const Members&) {}

void AbsentRecords::AddEndRound(const DfGame&, const Members&) {}

void AbsentRecords::AddAction(DfGame::Action, const DfMeld*, const RoomMember&, float) {}

void AbsentRecords::AddUpdatePlayers(const std::vector<std::string>&) {}

void AbsentRecords::AddChat(std::int32_t, std::string_view) {}

void AbsentRecords::AddCards(DfGame::GetCardsType, int, const DfGame::CardList&, const RoomMember&,
                             float) {}

std::vector<RankingMaster> AbsentRecords::Masters() const {
  return {};
}

// The callback is dropped without a call, so no step that must happen may depend on it.
void AbsentRecords::ReportScore(const std::string&, std::int32_t, std::function<void()>) {}

bool AbsentRecords::IsEventRule(std::string_view) const {
  return false;
}

// The answer is not read; the log line is the one trace of it, and Masters() stays empty.
void AbsentRecords::RankingParseResponseMaster(const MessagePackData&) {
  AbsentReader::Report("ranking masters");
}

}  // namespace daifugo::services
