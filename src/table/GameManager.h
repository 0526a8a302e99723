#pragma once
// Lock-step synchronisation of a match. Every client at a table runs its own rules engine;
// only decisions travel. The master client starts each round and sends the engine's replay
// bytes ("SetResumeData"); every later decision is made by exactly one client and sent to all
// the others ("EnqueueMeldRPC", "EnqueuePassRPC", "EnqueueCardsRPC"), who queue it in that
// seat's inbox until their own engine asks for it. A client that enters during a round
// rebuilds it from the resume string the master hands it.
//
// The component lives on the online hub's persistent object. It reaches online play and the
// game-server client through their service interfaces; a test that runs several clients in
// one process gives each its own with UseServices.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Task.h"
#include "engine/net/NetTypes.h"
#include "rules/DfGame.h"
#include "table/GamePlayer.h"
#include "table/ResumeString.h"

namespace daifugo::services {
class GameServer;
class OnlinePlay;
class RoomMember;
}  // namespace daifugo::services

namespace daifugo::table {

class GameManager : public engine::Component {
 public:
  static constexpr int kSeats = 5;
  static constexpr std::string_view kSetResumeData = "SetResumeData";
  static constexpr std::string_view kEnqueueMeld = "EnqueueMeldRPC";
  static constexpr std::string_view kEnqueuePass = "EnqueuePassRPC";
  static constexpr std::string_view kEnqueueCards = "EnqueueCardsRPC";

  // Who sent a call, as the relay stamped it: the actor number and the sender's nickname read
  // as the user's numeric id (none when the sender is no member or the name is no number).
  struct CallSender {
    int32_t actor = 0;
    std::optional<int32_t> uniqueId;
    static CallSender Of(const engine::net::NetCall& call);
  };

  // Turns a bug-report text into the table's report (the table controller's state added).
  using TableReport = std::function<std::string(const std::string& text)>;

  GameManager();

  // The services this component talks through; none means the installed ones.
  void UseServices(services::OnlinePlay* online, services::GameServer* server);
  // The wall clock in seconds (a monotonic clock unless a test gives its own). Waits for
  // another client are measured on it as well as on the frame clock: a headless run's frame
  // clock runs far ahead of the other clients' processes.
  double WallNow() const;
  void UseWallClock(std::function<double()> clock) { wallClock_ = std::move(clock); }
  // Set by the table controller while its scene runs; without it a report notes its absence.
  void SetTableReport(TableReport report) { tableReport_ = std::move(report); }

  // ---- the match ----
  DfGame* game() const { return game_.get(); }
  // The last InitGame rebuilt a round that was already under way (never on the master).
  bool isResume() const { return isResume_; }
  const std::optional<std::vector<uint8_t>>& resumeData() const { return resumeData_; }
  // The inboxes of the seats in use, in roster order.
  const std::vector<GamePlayer*>& gamePlayers() const { return gamePlayers_; }
  ResumeString::Inboxes& gamePlayersCache() { return gamePlayersCache_; }

  // Sets the engine up for the next round (a frame task the table waits for): the master
  // starts the round and sends its replay bytes; any other client waits for them and rebuilds
  // the round. Errors of the rebuild end the task with that error.
  engine::Task InitGame(DfGame::DfEventListener* listener);
  // The resume string of the current game and the five inboxes.
  std::string CreateResumeStr() const;
  // Keeps the replay bytes for the next InitGame and merges the inbox entries. An unreadable
  // string is reported and ends online play on the error scene; false then.
  bool SetResumeData(std::string_view resumeStr);
  // When connected: "SetResumeData" with the resume string to every other client.
  void ResumeGame();
  // Binds the inboxes to the room's seated members; the inboxes of unused seats are cleared.
  void CreatePlayers();
  // Drops the engine, the inboxes' members and entries, the pending replay bytes and the
  // calls held for the round.
  void FinishGame();

  GamePlayer& GetGamePlayer(const DfPlayer& player) { return GetGamePlayerDfId(player.id); }
  // The inbox of that seat id; an id outside 0..4 raises std::out_of_range.
  GamePlayer& GetGamePlayerDfId(int dfId);
  // The first inbox in use whose member is the local user, or none.
  GamePlayer* playerUser() const;

  // ---- sending (nothing when not connected) ----
  void SendActionMeld(int32_t actionId, const DfMeld& meld, bool doKakumei,
                      const GamePlayer& gamePlayer);
  void SendActionPass(int32_t actionId, const GamePlayer& gamePlayer);
  void SendGetCards(int32_t actionId, DfGame::GetCardsType type, const DfGame::CardList& cards,
                    const GamePlayer& gamePlayer);

  // ---- receiving ----
  // Runs the receiver of one of the four table calls; false when the call is none of them.
  // An action call that comes before this client is in a round is held until the resume
  // string arrives: a seated member may decide before the master has told a newcomer who
  // holds the seat.
  bool OnCall(const engine::net::NetCall& call);
  // "SetResumeData" as a call: accepted only from the current master client.
  void SetResumeDataRPC(std::string_view payload, const CallSender& sender);
  // The action calls: seat and sender are checked before the rest is decoded; a refused or
  // undecodable call is reported and dropped.
  void EnqueueMeldRPC(std::string_view payload, const CallSender& sender);
  void EnqueuePassRPC(std::string_view payload, const CallSender& sender);
  void EnqueueCardsRPC(std::string_view payload, const CallSender& sender);

  // Why a call for that seat from that sender is refused; empty when it is accepted.
  std::string SenderRefusal(int seat, const CallSender& sender) const;

 private:
  using Receiver = void (GameManager::*)(std::string_view, const CallSender&);
  struct HeldCall {
    std::string method;
    std::string payload;
    CallSender sender;
  };
  // Calls held before the round at most; the oldest is reported and dropped beyond them.
  static constexpr size_t kHeldCallsMax = 64;

  static Receiver ReceiverOf(std::string_view method);
  // Neither a round nor its resume string yet, and not the master who starts it.
  bool IsWaitingForRound() const;
  void Hold(const std::string& method, const std::string& payload, const CallSender& sender);
  void ReceiveHeldCalls();
  services::OnlinePlay& online() const;
  services::GameServer& server() const;
  void StartRoundAsMaster(DfGame::DfEventListener* listener);
  void ResumeRound(DfGame::DfEventListener* listener);
  // The seated member on that seat in the current roster, or none.
  const services::RoomMember* SeatMember(int seat) const;
  // The seat's member is a computer player or has left: the master decides it.
  bool IsDecidedByMaster(int seat) const;
  void Send(std::string_view method, std::string payload);
  // Decodes an action call up to its seat and checks it; the seat's inbox when accepted.
  template <class ReadRest>
  void ReceiveAction(std::string_view method, std::string_view payload, const CallSender& sender,
                     ReadRest&& readRest);
  void Report(const std::string& text) const;
  std::string TableText(const std::string& text) const;

  services::OnlinePlay* online_ = nullptr;
  services::GameServer* server_ = nullptr;
  TableReport tableReport_;
  std::function<double()> wallClock_;

  std::unique_ptr<DfGame> game_;
  bool isResume_ = false;
  ResumeString::Inboxes gamePlayersCache_;
  std::vector<GamePlayer*> gamePlayers_;
  std::optional<std::vector<uint8_t>> resumeData_;
  std::vector<HeldCall> heldCalls_;
};

}  // namespace daifugo::table
