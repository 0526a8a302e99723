/*
 * Overrides the online-play interface with fixed answers that hold no state of their own, so the
 * order of calls does not matter and calling twice changes nothing. The answers fit together as
 * one situation, local play without a network, and a derived class that changes one of them should
 * keep the related ones consistent.
 */
#pragma once
// Online play in force while the app has installed none (no room, no members, offline): the
// interface's safe answers, and a log line for each duty that cannot be done. Test fakes derive
// from it and override what they need.

#include "services/OnlinePlay.h"

namespace daifugo::services {

class AbsentOnlinePlay : public OnlinePlay {
 public:
  LobbyMode Mode() const override;
  LobbyMode LobbyModeChosen() const override;
  void Disconnect() override;
  void DestroyInstance() override;
  bool HasInstance() const override;
  std::int32_t GetUniqueId() const override;
  // Belongs with IsOfflineMode: both are true while HasInstance, IsInGame and IsConnected are
  // false. An override that simulates a room usually has to change several of these together.
  bool IsMasterClient() const override;
  bool IsInGame() const override;
  bool IsOfflineMode() const override;
  void FinishRound() override;
  bool IsConnected() const override;
  std::int32_t MasterActor() const override;
  // Null here, so callers must check the pointer before use.
  table::GameManager* TableGameManager() const override;
  bool IsMessageQueuePaused() const override;
  bool CallOthers(std::string_view method, const engine::net::CallArgs& args) override;
  // An empty optional means there is no room, which differs from a room whose fields are empty.
  std::optional<RoomSummary> RoomInfo() const override;
  std::string RoomPassword() const override;
  // Returns the list by value but its members as pointers; here both this list and Audiences are
  // empty, so loops over them run zero times.
  std::vector<RoomMember*> Players() const override;
  std::vector<RoomMember*> Audiences() const override;
  bool IsAudience() const override;
  bool IsCreatedPlayers() const override;
  bool IsUpdatedAudience() const override;
  void StartGame() override;
  void UpdateAudience() override;
  void ChangeFromAudience(std::int32_t uniqueIdNpc) override;
  void ChangeToAudience() override;
  void CloseConnection(std::int32_t actor) override;
  void SetBlockNewPlayer(bool block) override;
  void UpdatePoint(const RoundRecord& record) override;
  void UpdateScore(const RoundRecord& record) override;
  void LeaveRoom(std::function<void(int resultCode)> onFinish) override;
  void UpdateReadyOwn(bool isReady) override;
  std::string RoomToJson() const override;
  // The four event getters return references, so an override must return an object that outlives
  // its subscribers, never a local one.
  engine::Event<>& onUpdatePlayerInfo() override;
  engine::Event<>& onChangeMasterClient() override;
  engine::Event<bool>& onResultChangeFromAudience() override;
  engine::Event<const RoundRecord&>& onUpdatePlayData() override;
  void GoToGameResult() override;
  std::int32_t RoundCountNow() const override;
  void ResetRoundCountNow() override;
  void StartGameSyncOtherPlayers() override;
  void StopGameSyncOtherPlayers() override;
  void StartGameRequest() override;
  void StartGameRPC() override;
  std::string CreateRuleString(const DfRule& rule) const override;
  DfRule CreateRule(std::string_view ruleString) const override;
  std::optional<VoicePlayerState> GetVoicePlayerState(std::int32_t uniqueId) const override;
  void JoinVoiceIndicator(engine::Object& indicator, std::int32_t uniqueId) override;
  void LeftVoiceIndicator(engine::Object& indicator) override;
};

}  // namespace daifugo::services
