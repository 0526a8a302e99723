#pragma once
// What lower subsystems call of online play: the lobby mode, the networked hub and its room,
// the roster and the master client's duties, the ready synchronisation before each round and
// voice chat. Every method has one comment line; a method whose caller tolerates absence has
// a body with the safe answer, so the base class itself is the implementation in force until
// the app installs the real one (no room, no members, offline).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.h"
#include "engine/net/NetTypes.h"
#include "rules/DfRule.h"
#include "services/LobbyMode.h"
#include "services/RoomSummary.h"

namespace engine {
class Object;
}

namespace daifugo::services {

class RoomMember;
class RoundRecord;

class OnlinePlay {
 public:
  // The voice-chat package's state of one user.
  struct VoicePlayerState {
    bool isSpeaking = false;
    bool isMuted = false;
    float amplitude = 0;  // the peak of the last frame played, 0..1
  };

  virtual ~OnlinePlay() = default;

  // ---- the lobby ----
  // The lobby mode chosen last.
  virtual LobbyMode Mode() const { return LobbyMode::Zenkoku; }
  // Disconnects from the networking service when connected (leaving an offline room first).
  virtual void Disconnect() {}

  // ---- the networked hub ----
  // Shuts online play down: the persistent hub and its components go (the error scene).
  virtual void DestroyInstance() {}
  // True once the persistent hub has been created.
  virtual bool HasInstance() const { return false; }
  // The local user's numeric id (the account's user id read as an integer).
  virtual std::int32_t GetUniqueId() const { return 0; }
  // True when this client is the room's master client (a client in no room plays alone).
  virtual bool IsMasterClient() const { return true; }
  // True while a round started by the ready synchronisation has not finished.
  virtual bool IsInGame() const { return false; }
  // True while the networking service runs in offline mode (no online play: true).
  virtual bool IsOfflineMode() const { return true; }
  // The hub's online state goes back to in-room.
  virtual void FinishRound() {}
  // True while connected to the networking service (offline mode counts as connected).
  virtual bool IsConnected() const { return false; }
  // The actor number of the current master client, 0 when there is none.
  virtual std::int32_t MasterActor() const { return 0; }
  // True while the networking service holds incoming messages back (during a scene load).
  virtual bool IsMessageQueuePaused() const { return false; }
  // Sends a networked call of the table to every other client; false when it was not sent.
  virtual bool CallOthers(std::string_view method, const engine::net::CallArgs& args) {
    (void)method;
    (void)args;
    return false;
  }

  // ---- the room and its roster ----
  // The current room's description, or none until the master client's room data is known.
  virtual std::optional<RoomSummary> RoomInfo() const { return std::nullopt; }
  // The word this client typed for (or was invited to) the current password room; "" else.
  virtual std::string RoomPassword() const { return {}; }
  // The seated members including computer players, in roster order.
  virtual std::vector<RoomMember*> Players() const { return {}; }
  // The spectators in roster order.
  virtual std::vector<RoomMember*> Audiences() const { return {}; }
  // True when the user's own record is among the spectators.
  virtual bool IsAudience() const { return false; }
  // True when the seats hold at least the room rule's player count.
  virtual bool IsCreatedPlayers() const { return false; }
  // True when no spectator waits or every seated member is online.
  virtual bool IsUpdatedAudience() const { return true; }
  // Master only: fills free seats with computer players and sends the roster.
  virtual void StartGame() {}
  // Master only: hands offline members' seats to waiting spectators and sends the roster.
  virtual void UpdateAudience() {}
  // A spectator asks for the computer seat of that member; the answer raises
  // onResultChangeFromAudience.
  virtual void ChangeFromAudience(std::int32_t uniqueIdNpc) { (void)uniqueIdNpc; }
  // The user gives up his seat to the first waiting spectator.
  virtual void ChangeToAudience() {}
  // Master only: closes that actor's connection (he sent a decision his seat could not make).
  virtual void CloseConnection(std::int32_t actor) { (void)actor; }
  // Writes the room's block-new-players property when it differs.
  virtual void SetBlockNewPlayer(bool block) { (void)block; }
  // Sets each seated member's points to the running total of his entry in the record.
  virtual void UpdatePoint(const RoundRecord& record) { (void)record; }
  // Master only: sends the round record to every other client.
  virtual void UpdateScore(const RoundRecord& record) { (void)record; }
  // Finishes the game on the hub and leaves the room; onFinish gets the result code once back
  // in the lobby; nothing is called when the client is in no room.
  virtual void LeaveRoom(std::function<void(int resultCode)> onFinish) { (void)onFinish; }
  // The user's own ready flag (player property "4"), set when it differs.
  virtual void UpdateReadyOwn(bool isReady) { (void)isReady; }
  // The room and its members as JSON text for the table's bug report.
  virtual std::string RoomToJson() const { return "{}"; }
  // Raised after every roster update of players and spectators.
  virtual engine::Event<>& onUpdatePlayerInfo() { return Silent(); }
  // Raised when the master client changes.
  virtual engine::Event<>& onChangeMasterClient() { return Silent(); }
  // Raised on a spectator's client with the master's answer to his seat request.
  virtual engine::Event<bool>& onResultChangeFromAudience() {
    static engine::Event<bool> never;
    return never;
  }
  // Raised on a client other than the master when the master's round record has arrived.
  virtual engine::Event<const RoundRecord&>& onUpdatePlayData() {
    static engine::Event<const RoundRecord&> never;
    return never;
  }

  // ---- the ready synchronisation ----
  // Stops the ready synchronisation, finishes the game, disconnects and loads the result.
  virtual void GoToGameResult() {}
  // The highest round number agreed by the ready synchronisation.
  virtual std::int32_t RoundCountNow() const { return 0; }
  // Sets the agreed round number back to 0 (the table's exit).
  virtual void ResetRoundCountNow() {}
  // Starts the ready synchronisation (offline: the next round starts at once).
  virtual void StartGameSyncOtherPlayers() {}
  // Stops the ready synchronisation.
  virtual void StopGameSyncOtherPlayers() {}
  // Sends the start of the next round to every client.
  virtual void StartGameRequest() {}
  // The agreed round starts: ready flag false, hub in game.
  virtual void StartGameRPC() {}

  // ---- rules of rooms ----
  // The room's rule string of a rule (the Base64 rule form, uncompressed).
  virtual std::string CreateRuleString(const DfRule& rule) const;
  // A rule read from a rule string; a malformed string throws to the caller.
  virtual DfRule CreateRule(std::string_view ruleString) const;

  // ---- voice chat ----
  // The voice-chat package's state of that user, or none.
  virtual std::optional<VoicePlayerState> GetVoicePlayerState(std::int32_t uniqueId) const {
    (void)uniqueId;
    return std::nullopt;
  }
  // Binds a seat's speaking indicator object to that user.
  virtual void JoinVoiceIndicator(engine::Object& indicator, std::int32_t uniqueId) {
    (void)indicator;
    (void)uniqueId;
  }
  // Unbinds a seat's speaking indicator.
  virtual void LeftVoiceIndicator(engine::Object& indicator) { (void)indicator; }

  // Derived answers of the lobby mode.
  bool IsZenkoku() const { return Mode() == LobbyMode::Zenkoku; }
  bool IsFriends() const { return Mode() == LobbyMode::Friends || Mode() == LobbyMode::Password; }
  bool IsStandalone() const { return Mode() == LobbyMode::Standalone; }
  bool IsEnableVoiceChat() const { return Mode() == LobbyMode::Friends; }

 private:
  static engine::Event<>& Silent() {
    static engine::Event<> never;
    return never;
  }
};

}  // namespace daifugo::services
