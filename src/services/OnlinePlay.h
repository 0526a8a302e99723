#pragma once
// What lower subsystems call of online play: the lobby mode, the networked hub and its room, the
// roster and the master client's duties, the ready synchronisation before each round and voice
// chat. Every method has one comment line and no body: services::AbsentOnlinePlay is the
// implementation in force until the app installs the real one (no room, no members, offline).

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

namespace daifugo::table {
class GameManager;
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
  // The lobby mode of the current play: the one chosen last (a practice table: standalone).
  virtual LobbyMode Mode() const = 0;
  // The lobby mode the user chose last in the lobby, which the settings read; a practice table
  // leaves it as it is, whatever Mode() answers there.
  virtual LobbyMode LobbyModeChosen() const = 0;
  // Disconnects from the networking service when connected (leaving an offline room first).
  virtual void Disconnect() = 0;

  // ---- the networked hub ----
  // Shuts online play down: the persistent hub and its components go (the error scene).
  virtual void DestroyInstance() = 0;
  // True once the persistent hub has been created.
  virtual bool HasInstance() const = 0;
  // The local user's numeric id (the account's user id read as an integer).
  virtual std::int32_t GetUniqueId() const = 0;
  // True when this client is the room's master client (a client in no room plays alone).
  virtual bool IsMasterClient() const = 0;
  // True while a round started by the ready synchronisation has not finished.
  virtual bool IsInGame() const = 0;
  // True while the networking service runs in offline mode (no online play: true).
  virtual bool IsOfflineMode() const = 0;
  // The hub's online state goes back to in-room.
  virtual void FinishRound() = 0;
  // True while connected to the networking service (offline mode counts as connected).
  virtual bool IsConnected() const = 0;
  // The actor number of the current master client, 0 when there is none.
  virtual std::int32_t MasterActor() const = 0;
  // The hub's match component, on which every table of a room plays its rounds (none without
  // a hub: the table keeps its own).
  virtual table::GameManager* TableGameManager() const = 0;
  // True while the networking service holds incoming messages back (during a scene load).
  virtual bool IsMessageQueuePaused() const = 0;
  // Sends a networked call of the table to every other client; false when it was not sent.
  virtual bool CallOthers(std::string_view method, const engine::net::CallArgs& args) = 0;

  // ---- the room and its roster ----
  // The current room's description, or none until the master client's room data is known.
  virtual std::optional<RoomSummary> RoomInfo() const = 0;
  // The word this client typed for (or was invited to) the current password room; "" else.
  virtual std::string RoomPassword() const = 0;
  // The seated members including computer players, in roster order.
  virtual std::vector<RoomMember*> Players() const = 0;
  // The spectators in roster order.
  virtual std::vector<RoomMember*> Audiences() const = 0;
  // True when the user's own record is among the spectators.
  virtual bool IsAudience() const = 0;
  // True when the seats hold at least the room rule's player count.
  virtual bool IsCreatedPlayers() const = 0;
  // True when no spectator waits or every seated member is online.
  virtual bool IsUpdatedAudience() const = 0;
  // Master only: fills free seats with computer players and sends the roster.
  virtual void StartGame() = 0;
  // Master only: hands offline members' seats to waiting spectators and sends the roster.
  virtual void UpdateAudience() = 0;
  // A spectator asks for the computer seat of that member; the answer raises
  // onResultChangeFromAudience.
  virtual void ChangeFromAudience(std::int32_t uniqueIdNpc) = 0;
  // The user gives up his seat to the first waiting spectator.
  virtual void ChangeToAudience() = 0;
  // Master only: closes that actor's connection (he sent a decision his seat could not make).
  virtual void CloseConnection(std::int32_t actor) = 0;
  // Writes the room's block-new-players property when it differs.
  virtual void SetBlockNewPlayer(bool block) = 0;
  // Sets each seated member's points to the running total of his entry in the record.
  virtual void UpdatePoint(const RoundRecord& record) = 0;
  // Master only: sends the round record to every other client.
  virtual void UpdateScore(const RoundRecord& record) = 0;
  // Finishes the game on the hub and leaves the room; onFinish gets the result code once back
  // in the lobby; nothing is called when the client is in no room.
  virtual void LeaveRoom(std::function<void(int resultCode)> onFinish) = 0;
  // The user's own ready flag (player property "4"), set when it differs.
  virtual void UpdateReadyOwn(bool isReady) = 0;
  // The room and its members as JSON text for the table's bug report.
  virtual std::string RoomToJson() const = 0;
  // Raised after every roster update of players and spectators.
  virtual engine::Event<>& onUpdatePlayerInfo() = 0;
  // Raised when the master client changes.
  virtual engine::Event<>& onChangeMasterClient() = 0;
  // Raised on a spectator's client with the master's answer to his seat request.
  virtual engine::Event<bool>& onResultChangeFromAudience() = 0;
  // Raised on a client other than the master when the master's round record has arrived.
  virtual engine::Event<const RoundRecord&>& onUpdatePlayData() = 0;

  // ---- the ready synchronisation ----
  // Stops the ready synchronisation, finishes the game, disconnects and loads the result.
  virtual void GoToGameResult() = 0;
  // The highest round number agreed by the ready synchronisation.
  virtual std::int32_t RoundCountNow() const = 0;
  // Sets the agreed round number back to 0 (the table's exit).
  virtual void ResetRoundCountNow() = 0;
  // Starts the ready synchronisation (offline: the next round starts at once).
  virtual void StartGameSyncOtherPlayers() = 0;
  // Stops the ready synchronisation.
  virtual void StopGameSyncOtherPlayers() = 0;
  // Sends the start of the next round to every client.
  virtual void StartGameRequest() = 0;
  // The agreed round starts: ready flag false, hub in game.
  virtual void StartGameRPC() = 0;

  // ---- rules of rooms ----
  // The room's rule string of a rule (the Base64 rule form, uncompressed).
  virtual std::string CreateRuleString(const DfRule& rule) const = 0;
  // A rule read from a rule string; a malformed string throws to the caller.
  virtual DfRule CreateRule(std::string_view ruleString) const = 0;

  // ---- voice chat ----
  // The voice-chat package's state of that user, or none.
  virtual std::optional<VoicePlayerState> GetVoicePlayerState(std::int32_t uniqueId) const = 0;
  // Binds a seat's speaking indicator object to that user.
  virtual void JoinVoiceIndicator(engine::Object& indicator, std::int32_t uniqueId) = 0;
  // Unbinds a seat's speaking indicator.
  virtual void LeftVoiceIndicator(engine::Object& indicator) = 0;

  // Derived answers of the lobby mode.
  bool IsZenkoku() const { return Mode() == LobbyMode::Zenkoku; }
  bool IsFriends() const { return Mode() == LobbyMode::Friends || Mode() == LobbyMode::Password; }
  bool IsStandalone() const { return Mode() == LobbyMode::Standalone; }
  bool IsEnableVoiceChat() const { return Mode() == LobbyMode::Friends; }
};

}  // namespace daifugo::services
