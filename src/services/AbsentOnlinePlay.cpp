/*
 * Describes a device that plays alone: offline and its own master, but with no instance,
 * connection, room or members. Actions do nothing, and queries return neutral values that callers
 * can use without special handling. Only the rule conversions do real work, through RuleString,
 * because they need no room.
 */
#include "services/AbsentOnlinePlay.h"

#include "rules/RuleString.h"
#include "services/GameServer.h"
#include "services/Services.h"

namespace daifugo::services {

LobbyMode AbsentOnlinePlay::Mode() const {
  return LobbyMode::Zenkoku;
}

LobbyMode AbsentOnlinePlay::LobbyModeChosen() const {
  return LobbyMode::Zenkoku;
}

void AbsentOnlinePlay::Disconnect() {}

void AbsentOnlinePlay::DestroyInstance() {}

bool AbsentOnlinePlay::HasInstance() const {
  return false;
}

std::int32_t AbsentOnlinePlay::GetUniqueId() const {
  return 0;
}

bool AbsentOnlinePlay::IsMasterClient() const {
  // True although there is no room, so work reserved for the master still runs on this device.
  return true;
}

bool AbsentOnlinePlay::IsInGame() const {
  return false;
}

bool AbsentOnlinePlay::IsOfflineMode() const {
  return true;
}

void AbsentOnlinePlay::FinishRound() {}

bool AbsentOnlinePlay::IsConnected() const {
  return false;
}

std::int32_t AbsentOnlinePlay::MasterActor() const {
  return 0;
}

table::GameManager* AbsentOnlinePlay::TableGameManager() const {
  return nullptr;
}

bool AbsentOnlinePlay::IsMessageQueuePaused() const {
  return false;
}

bool AbsentOnlinePlay::CallOthers(std::string_view, const engine::net::CallArgs&) {
  // Tells the caller that the call was not sent to anyone.
  return false;
}

std::optional<RoomSummary> AbsentOnlinePlay::RoomInfo() const {
  return std::nullopt;
}

std::string AbsentOnlinePlay::RoomPassword() const {
  return {};
}

std::vector<RoomMember*> AbsentOnlinePlay::Players() const {
  return {};
}

std::vector<RoomMember*> AbsentOnlinePlay::Audiences() const {
  return {};
}

bool AbsentOnlinePlay::IsAudience() const {
  return false;
}

bool AbsentOnlinePlay::IsCreatedPlayers() const {
  return false;
}

bool AbsentOnlinePlay::IsUpdatedAudience() const {
  // True, unlike IsCreatedPlayers, so code that waits for an audience update does not wait for one
  // that cannot come.
  return true;
}

void AbsentOnlinePlay::StartGame() {}

void AbsentOnlinePlay::UpdateAudience() {}

void AbsentOnlinePlay::ChangeFromAudience(std::int32_t) {}

void AbsentOnlinePlay::ChangeToAudience() {}

void AbsentOnlinePlay::CloseConnection(std::int32_t) {}

void AbsentOnlinePlay::SetBlockNewPlayer(bool) {}

void AbsentOnlinePlay::UpdatePoint(const RoundRecord&) {}

void AbsentOnlinePlay::UpdateScore(const RoundRecord&) {}

// The callback is dropped without being called, so no caller may depend on it to continue.
void AbsentOnlinePlay::LeaveRoom(std::function<void(int resultCode)>) {}

void AbsentOnlinePlay::UpdateReadyOwn(bool) {}

std::string AbsentOnlinePlay::RoomToJson() const {
  // An empty JSON object rather than an empty string, so the result still parses.
  return "{}";
}

engine::Event<>& AbsentOnlinePlay::onUpdatePlayerInfo() {
  // The interface returns a reference, so a real object must exist even though nothing here raises
  // it. The static lives until the process ends and is shared by all instances, so handlers added
  // to it outlast the object they were added through. Each event method has its own static, which
  // keeps their handlers apart.
  static engine::Event<> never;
  return never;
}

engine::Event<>& AbsentOnlinePlay::onChangeMasterClient() {
  static engine::Event<> never;
  return never;
}

engine::Event<bool>& AbsentOnlinePlay::onResultChangeFromAudience() {
  static engine::Event<bool> never;
  return never;
}

engine::Event<const RoundRecord&>& AbsentOnlinePlay::onUpdatePlayData() {
  static engine::Event<const RoundRecord&> never;
  return never;
}

void AbsentOnlinePlay::GoToGameResult() {}

std::int32_t AbsentOnlinePlay::RoundCountNow() const {
  return 0;
}

void AbsentOnlinePlay::ResetRoundCountNow() {}

void AbsentOnlinePlay::StartGameSyncOtherPlayers() {}

void AbsentOnlinePlay::StopGameSyncOtherPlayers() {}

void AbsentOnlinePlay::StartGameRequest() {}

void AbsentOnlinePlay::StartGameRPC() {}

std::string AbsentOnlinePlay::CreateRuleString(const DfRule& rule) const {
  // The shuffle option comes from whichever game server is in force, so the same rule can give a
  // different string after that server changes.
  return RuleString::Create(rule, RuleFormOptions{Services::Server().BwChooseShuffle()});
}

DfRule AbsentOnlinePlay::CreateRule(std::string_view ruleString) const {
  return RuleString::Parse(ruleString);
}

std::optional<OnlinePlay::VoicePlayerState> AbsentOnlinePlay::GetVoicePlayerState(
    std::int32_t) const {
  return std::nullopt;
}

void AbsentOnlinePlay::JoinVoiceIndicator(engine::Object&, std::int32_t) {}

void AbsentOnlinePlay::LeftVoiceIndicator(engine::Object&) {}

}  // namespace daifugo::services
