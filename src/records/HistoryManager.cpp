/*
 * Follows a game from entry to report. InitGame opens the record, CreatePlayData starts a round,
 * and FinishPlayData scores it, files it among the stored rounds and saves. UpdatePlayers and
 * AddReportResult change memory only, so their changes reach the disk with the next Save. The
 * action log lives in LogManager; KeepReportDraft and SendGameReport turn it into an upload and
 * pass it to PendingUploads.
 */
#include "records/HistoryManager.h"

#include <algorithm>
#include <string>

#include "engine/LocalClock.h"
#include "engine/Log.h"
#include "foundation/Utility.h"
#include "foundation/storage/SaveManager.h"
#include "records/ConnectorExecGameReport.h"
#include "records/LogManager.h"
#include "records/PendingUploads.h"
#include "services/GameServer.h"
#include "services/OnlinePlay.h"
#include "services/RoomMember.h"
#include "services/Services.h"

namespace daifugo {
namespace {

services::OnlinePlay& Online() {
  return services::Services::Online();
}

template <class List>
void KeepNewest(List& list, std::size_t max) {
  // Drops from the front, so a list must run from oldest to newest: 100 entries with a limit of 99
  // lose just the first.
  if (list.size() > max) list.erase(list.begin(), list.end() - static_cast<std::ptrdiff_t>(max));
}

}  // namespace

void HistoryManager::InitGame(const std::string& id) {
  // Re-entering the same game keeps its rounds, points and spectators; a different id discards
  // them, along with the rule and the round in play.
  if (id != gameId) {
    gameId = id;
    password.clear();
    playDatas.clear();
    audiences.clear();
    rankingReportResults.clear();
    lastRule.reset();
    playDataCurrent.reset();
  }
  lastMode = Online().Mode();
  // The report of the log being cleared keeps what its finished rounds wrote; it goes with
  // the next flush.
  if (const auto& log = LogManager::instance().GetLog()) {
    // Has to come before ClearLog, because it needs the report id held by the log.
    if (PendingUploads* uploads = PendingUploads::existing()) uploads->Release(log->reportId);
  }
  // A room re-entered by id after a restart has no typed word: the stored one stays.
  const std::string typed = Online().RoomPassword();
  // In a password room without a typed word the stored one is kept; for a new game it was already
  // cleared above. Other modes take the room's word even when it is empty, which clears an old
  // one.
  if (!typed.empty() || lastMode != services::LobbyMode::Password) password = typed;
  LogManager::instance().ClearLog();
  hasResumeData = true;
  Save();
}

void HistoryManager::ClearResumeData() {
  hasResumeData = false;
  Save();
}

void HistoryManager::CreatePlayData(const Members& players) {
  playDataCurrent.emplace(gameId, players);
}

void HistoryManager::FinishPlayData(const DfGame& game) {
  // Without an earlier CreatePlayData there is no round to score, and nothing is stored or saved.
  if (!playDataCurrent) return;
  playDataCurrent->SetRoundResult(game);
  AddPlayData(std::move(*playDataCurrent), Online().IsMasterClient());
  playDataCurrent.reset();
  Save();
}

void HistoryManager::AddPlayData(PlayData playData, bool overwrite) {
  const auto sameRound = [&](const PlayData& d) { return d.round == playData.round; };
  // If round 3 is already stored, a second round 3 replaces it only with overwrite, so adding
  // never leaves two entries for one round.
  if (std::any_of(playDatas.begin(), playDatas.end(), sameRound)) {
    if (!overwrite) return;
    std::erase_if(playDatas, sameRound);
  }
  playDatas.push_back(std::move(playData));
  std::stable_sort(playDatas.begin(), playDatas.end(),
                   [](const PlayData& a, const PlayData& b) { return a.round < b.round; });
  KeepNewest(playDatas, HISTORY_MAX);
}

void HistoryManager::UpdatePlayers(const Members& playerInfos, const Members& audienceInfos) {
  if (playDataCurrent) playDataCurrent->UpdatePlayers(playerInfos);
  for (const services::RoomMember* player : playerInfos) {
    if (player == nullptr) continue;
    std::erase_if(audiences, [&](const Audience& a) { return a.id == player->uniqueId(); });
    AddPlayerHistory(player->uniqueId(), player->name());
  }
  for (const services::RoomMember* audience : audienceInfos) {
    if (audience == nullptr) continue;
    const bool listed = std::any_of(audiences.begin(), audiences.end(), [&](const Audience& a) {
      return a.id == audience->uniqueId();
    });
    // A spectator already listed is skipped, so neither the name nor the time last met is
    // refreshed.
    if (listed) continue;
    audiences.push_back({audience->uniqueId(), audience->name()});
    AddPlayerHistory(audience->uniqueId(), audience->name());
  }
}

void HistoryManager::AddPlayerHistory(std::int32_t uniqueId, const std::string& name) {
  if (uniqueId > services::RoomMember::kNpcIdFloor || uniqueId == Online().GetUniqueId()) return;
  const std::string id = std::to_string(uniqueId);
  auto found = std::find_if(playersHistory.begin(), playersHistory.end(),
                            [&](const HistoryPlayer& p) { return p.uniqueId == id; });
  HistoryPlayer entry{id, name, 0};
  // A known player keeps the name first stored; only the time is renewed, and moving the entry to
  // the back keeps the list oldest first for KeepNewest.
  if (found != playersHistory.end()) {
    entry = std::move(*found);
    playersHistory.erase(found);
  }
  entry.updateTime = engine::LocalClock::NowTicks();
  playersHistory.push_back(std::move(entry));
  KeepNewest(playersHistory, HISTORY_MAX);
}

void HistoryManager::AddReportResult(const std::string& rankingId, std::int32_t point) {
  auto found = std::find_if(rankingReportResults.begin(), rankingReportResults.end(),
                            [&](const RankingReportResult& r) { return r.rankingId == rankingId; });
  // One entry per ranking accumulates the points: 5 and then -2 leave 3.
  if (found == rankingReportResults.end()) {
    rankingReportResults.push_back({rankingId, gameId, 0});
    found = rankingReportResults.end() - 1;
  }
  found->point += point;
}

const PlayData* HistoryManager::GetPlayDataLast(std::int32_t uniqueId) const {
  const PlayData* last = nullptr;
  // Rounds ascend, so the backward scan finds the highest one. The result points into playDatas
  // and must not be used after that list changes.
  for (auto it = playDatas.rbegin(); it != playDatas.rend() && last == nullptr; ++it) {
    if (it->GetPlayer(uniqueId) != nullptr) last = &*it;
  }
  if (services::Services::Server().AppDebug()) {
    JsonList rounds;
    for (const PlayData& d : playDatas) rounds.emplace_back(d.ToJson());
    engine::Log("uniqueId=" + std::to_string(uniqueId) +
                ",playDataLast=" + (last ? Utility::JsonEncode(last->ToJson()) : "null") +
                ",playDatas=" + Utility::JsonEncode(JsonMap{{"playDatas", std::move(rounds)}}));
  }
  return last;
}

PendingUpload HistoryManager::GameReportUpload(const ActionLog& log) const {
  const std::string ruleString = lastRule ? Online().CreateRuleString(*lastRule) : std::string();
  return ConnectorExecGameReport::Upload(lastMode, gameId, ruleString, &log);
}

void HistoryManager::KeepReportDraft() {
  const auto& log = LogManager::instance().GetLog();
  PendingUploads* uploads = PendingUploads::instance();
  if (!log || uploads == nullptr) return;
  // Building the report throws for an unknown lobby mode; the catch logs that, so the caller can
  // go on without a draft.
  try {
    uploads->Put(GameReportUpload(*log), true);
  } catch (const std::exception& e) {
    engine::LogException(e, "HistoryManager.KeepReportDraft");
  }
}

engine::Task HistoryManager::SendGameReport() {
  PendingUploads* uploads = PendingUploads::instance();
  if (uploads == nullptr) co_return;
  if (const auto& log = LogManager::instance().GetLog()) {
    const std::string id = log->reportId;
    // The log may have been replaced by the time the server takes the upload, so the callback
    // compares ids and clears only the log that was sent.
    uploads->Put(GameReportUpload(*log), false, [id] {
      LogManager& logs = LogManager::instance();
      if (logs.GetLog() && logs.GetLog()->reportId == id) logs.ClearLog();
    });
  }
  // Reached without a log as well, so that uploads still owed go out.
  engine::Task flush = uploads->Flush();
  co_await flush;
}

void HistoryManager::Clear() {
  SaveManager::Delete(KEY_HISTORY_PLAYERS);
}

void HistoryManager::Load() {
  // Read and Reset replace only the HistoryData part; playDataCurrent and lastRule stay as they
  // are.
  SaveManager::Load(
      KEY_HISTORY_PLAYERS, [this](BinaryReader& r) { Read(r); }, [this] { Reset(); });
}

void HistoryManager::Save() {
  try {
    SaveManager::Save(KEY_HISTORY_PLAYERS, [this](BinaryWriter& w) { Write(w); });
  } catch (const std::exception& e) {
    engine::LogException(e, "HistoryManager.Save");
  }
}

}  // namespace daifugo
