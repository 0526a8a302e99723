/*
 * Declares the adapter through which code that knows only services::OnlinePlay reaches online
 * play. It has no data members, so its answers follow the hub's current state and copies of it
 * would behave alike. Callers can use it at any time, since a missing hub or manager is answered
 * with a default instead of an error.
 */
#pragma once
// Online play's answers to what lower subsystems ask of it (the table, the foundation): the
// lobby mode, the hub's state, the room and its roster, the master's duties and the ready
// synchronisation, all through the persistent hub.

#include "services/OnlinePlay.h"

namespace engine::net {
// A forward declaration is enough for the pointer Net returns, and it keeps the client's header
// out of everything that includes this one.
class NetClient;
}

namespace daifugo {

class OnlinePlayService : public services::OnlinePlay {
 public:
  services::LobbyMode Mode() const override;
  services::LobbyMode LobbyModeChosen() const override;
  void Disconnect() override;
  // Does not create the hub, so it is the query to use when the question itself must have no
  // effect.
  bool HasInstance() const override;
  std::int32_t GetUniqueId() const override;
  bool IsInGame() const override;
  void FinishRound() override;
  // Returns false when nothing could be sent; the local player is not among the receivers.
  bool CallOthers(std::string_view method, const engine::net::CallArgs& args) override;
  void CloseConnection(std::int32_t actor) override;
  void DestroyInstance() override;
  // Also true when offline or outside a room, so code that runs the master's duties needs no
  // special case for solo play.
  bool IsMasterClient() const override;
  bool IsOfflineMode() const override;
  bool IsConnected() const override;
  std::int32_t MasterActor() const override;
  bool IsMessageQueuePaused() const override;
  table::GameManager* TableGameManager() const override;

  // Empty until the room manager holds room info, so test it before use.
  std::optional<services::RoomSummary> RoomInfo() const override;
  std::string RoomPassword() const override;
  // The vector belongs to the caller but the members do not: fetch the list again after the roster
  // changes instead of keeping the pointers.
  std::vector<services::RoomMember*> Players() const override;
  std::vector<services::RoomMember*> Audiences() const override;
  bool IsAudience() const override;
  bool IsCreatedPlayers() const override;
  bool IsUpdatedAudience() const override;
  void StartGame() override;
  void UpdateAudience() override;
  void ChangeFromAudience(std::int32_t uniqueIdNpc) override;
  void ChangeToAudience() override;
  void SetBlockNewPlayer(bool block) override;
  void UpdatePoint(const services::RoundRecord& record) override;
  void UpdateScore(const services::RoundRecord& record) override;
  // The callback may be empty; its argument is the numeric value of the master server's result
  // code.
  void LeaveRoom(std::function<void(int resultCode)> onFinish) override;
  void UpdateReadyOwn(bool isReady) override;
  std::string RoomToJson() const override;
  engine::Event<>& onUpdatePlayerInfo() override;
  engine::Event<>& onChangeMasterClient() override;
  engine::Event<bool>& onResultChangeFromAudience() override;
  engine::Event<const services::RoundRecord&>& onUpdatePlayData() override;

  void GoToGameResult() override;
  std::int32_t RoundCountNow() const override;
  void ResetRoundCountNow() override;
  void StartGameSyncOtherPlayers() override;
  void StopGameSyncOtherPlayers() override;
  void StartGameRequest() override;
  void StartGameRPC() override;

  std::string CreateRuleString(const DfRule& rule) const override;
  DfRule CreateRule(std::string_view ruleString) const override;

  // Empty when the hub or its voice manager is absent, as well as when the manager itself has no
  // state to give.
  std::optional<VoicePlayerState> GetVoicePlayerState(std::int32_t uniqueId) const override;
  void JoinVoiceIndicator(engine::Object& indicator, std::int32_t uniqueId) override;
  void LeftVoiceIndicator(engine::Object& indicator) override;

 private:
  // The hub's client, made with the hub on first use (none without an engine).
  static engine::net::NetClient* Net();
};

}  // namespace daifugo
