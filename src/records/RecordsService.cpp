/*
 * Passes each call on to the history store, the action log or the ranking manager, and keeps no
 * state itself. The history store and the ranking manager may be absent, so they are looked up on
 * each call; without them commands do nothing and queries give a neutral value such as null, false
 * or an empty list. The log is reached by reference and needs no such test. Round records cross
 * this border as the base type RoundRecord and are cast back to PlayData where their content is
 * needed.
 */
#include "records/RecordsService.h"

#include "engine/Log.h"
#include "records/HistoryManager.h"
#include "records/PendingUploads.h"
#include "records/LogManager.h"
#include "records/RankingManager.h"
#include "rules/DataError.h"

namespace daifugo {
namespace {

// The history store, or none while no app runs (or it is quitting).
HistoryManager* History() {
  return HistoryManager::instance();
}

RankingManager* Rankings() {
  return RankingManager::instance();
}

}  // namespace

void RecordsService::SetRule(const DfRule& rule) {
  if (HistoryManager* h = History()) h->SetRule(rule);
}

void RecordsService::CreatePlayData(const Members& players) {
  if (HistoryManager* h = History()) h->CreatePlayData(players);
}

const services::RoundRecord* RecordsService::PlayDataCurrent() const {
  HistoryManager* h = History();
  // Null both without a store and without a current round. Otherwise it points at the store's own
  // record, which the caller does not own.
  return h && h->playDataCurrent ? &*h->playDataCurrent : nullptr;
}

void RecordsService::FinishPlayData(const DfGame& game) {
  if (HistoryManager* h = History()) h->FinishPlayData(game);
}

std::vector<const services::RoundRecord*> RecordsService::PlayDatas() const {
  std::vector<const services::RoundRecord*> rounds;
  if (HistoryManager* h = History()) {
    // Collects addresses of the store's entries, not copies, so the list is for use at once and
    // not across a change to the stored rounds.
    for (const PlayData& d : h->playDatas) rounds.push_back(&d);
  }
  return rounds;
}

void RecordsService::AddReportResult(const std::string& rankingId, std::int32_t point) {
  if (HistoryManager* h = History()) h->AddReportResult(rankingId, point);
}

void RecordsService::HistoryClear() {
  // A static call, so it is made even when no store instance exists.
  HistoryManager::Clear();
  // What the old account still owed the server is not the new account's to send.
  PendingUploads::Clear();
}

void RecordsService::ClearResumeData() {
  if (HistoryManager* h = History()) h->ClearResumeData();
}

void RecordsService::InitGame(const std::string& gameId) {
  if (HistoryManager* h = History()) h->InitGame(gameId);
}

bool RecordsService::CheckSameRoomId(const std::string& gameId) const {
  HistoryManager* h = History();
  return h != nullptr && h->CheckSameRoomId(gameId);
}

std::string RecordsService::GameId() const {
  HistoryManager* h = History();
  return h ? h->gameId : std::string();
}

bool RecordsService::HasResumeData() const {
  HistoryManager* h = History();
  return h != nullptr && h->hasResumeData;
}

services::LobbyMode RecordsService::LastMode() const {
  HistoryManager* h = History();
  // Standalone is the answer when there is no store to ask.
  return h ? h->lastMode : services::LobbyMode::Standalone;
}

std::string RecordsService::ResumePassword() const {
  HistoryManager* h = History();
  return h ? h->password : std::string();
}

void RecordsService::UpdatePlayers(const Members& players, const Members& audiences) {
  if (HistoryManager* h = History()) h->UpdatePlayers(players, audiences);
}

std::vector<std::uint8_t> RecordsService::PlayDataBytes(const services::RoundRecord& record) const {
  const auto* playData = dynamic_cast<const PlayData*>(&record);
  // A record of another concrete type has no byte form here and gives an empty vector.
  if (playData == nullptr) return {};
  BinaryWriter writer;
  playData->Write(writer);
  return writer.TakeBytes();
}

void RecordsService::AddPlayDataBytes(std::span<const std::uint8_t> bytes, bool overwrite) {
  HistoryManager* h = History();
  if (h == nullptr) return;
  try {
    BinaryReader reader(bytes);
    // The record is read in full before AddPlayData is called, so bytes that fail to read add
    // nothing. The DataError is logged and does not reach the caller.
    h->AddPlayData(PlayData(reader), overwrite);
  } catch (const DataError& e) {
    engine::LogException(e, "AddPlayDataBytes");
  }
}

std::unique_ptr<services::RoundRecord> RecordsService::ReadPlayData(
    std::span<const std::uint8_t> bytes, std::size_t& used) const {
  BinaryReader reader(bytes);
  auto record = std::make_unique<PlayData>(reader);
  // Set after the read, so it holds the bytes this record took and a caller can step to whatever
  // follows. Here a DataError goes to the caller and used is left unchanged.
  used = reader.position();
  return record;
}

void RecordsService::AddPlayData(const services::RoundRecord& record, bool overwrite) {
  HistoryManager* h = History();
  const auto* playData = dynamic_cast<const PlayData*>(&record);
  // Needs both a store and a record that really is a PlayData; otherwise the call is ignored.
  if (h != nullptr && playData != nullptr) h->AddPlayData(*playData, overwrite);
}

const services::RoundRecord* RecordsService::GetPlayDataLast(std::int32_t uniqueId) const {
  HistoryManager* h = History();
  return h ? h->GetPlayDataLast(uniqueId) : nullptr;
}

engine::Task RecordsService::SendGameReport() {
  HistoryManager* h = History();
  // Without a store the caller gets a default-made Task in place of a report.
  return h ? h->SendGameReport() : engine::Task();
}

void RecordsService::AddStartRound(const DfGame& game, const Members& players) {
  LogManager::instance().AddStartRound(game, players);
}

void RecordsService::AddStartSwap(const DfGame& game, const Members& players) {
  LogManager::instance().AddStartSwap(game, players);
}

void RecordsService::AddEndRound(const DfGame& game, const Members& players) {
  // The end of the round is logged before the draft is kept, so the log already has it at that
  // point.
  LogManager::instance().AddEndRound(game, players);
  if (HistoryManager* h = History()) h->KeepReportDraft();
}

void RecordsService::AddAction(DfGame::Action action, const DfMeld* meld,
                               const services::RoomMember& member, float spentTime) {
  // The log takes the member as a pointer; coming from a reference here, it is not null.
  LogManager::instance().AddAction(action, meld, &member, spentTime);
}

void RecordsService::AddUpdatePlayers(const std::vector<std::string>& nicknames) {
  LogManager::instance().AddUpdatePlayers(nicknames);
}

void RecordsService::AddChat(std::int32_t senderId, std::string_view text) {
  LogManager::instance().AddChat(senderId, text);
}

void RecordsService::AddCards(DfGame::GetCardsType type, int num, const DfGame::CardList& cards,
                              const services::RoomMember& member, float spentTime) {
  LogManager::instance().AddCards(type, num, cards, &member, spentTime);
}

std::vector<services::RankingMaster> RecordsService::Masters() const {
  std::vector<services::RankingMaster> out;
  if (RankingManager* r = Rankings()) {
    // The open flag is worked out at this moment from the device's clock. The result is a snapshot
    // that does not follow later changes.
    for (const RankingMasterData& m : r->masters)
      out.push_back({m.rankingId, m.ruleString, m.isOpen()});
  }
  return out;
}

void RecordsService::ReportScore(const std::string& ruleString, std::int32_t point,
                                 std::function<void()> onResult) {
  // The task is not awaited, so the outcome reaches the caller only through onResult. Without a
  // manager the points are not reported and onResult is not called.
  if (RankingManager* r = Rankings()) r->ReportScore(ruleString, point, std::move(onResult));
}

bool RecordsService::IsEventRule(std::string_view ruleString) const {
  RankingManager* r = Rankings();
  return r != nullptr && r->IsEventRule(ruleString);
}

void RecordsService::RankingParseResponseMaster(const MessagePackData& answer) {
  // The static form looks for the running instance itself, so no test is needed here.
  RankingManager::ParseResponseMasterIfAny(answer);
}

}  // namespace daifugo
