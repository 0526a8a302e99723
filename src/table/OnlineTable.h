// The online half of the table controller: it holds the match of a room from the waiting
// room to the exit. Before each round it waits for the room's description and the ready
// synchronisation, has the hub's match component set the engine up (the master starts the
// round, the others rebuild it), and then answers the engine for every online seat: the
// user's seat by his robot, remote seats from their inboxes (a remote human's pass held back
// for a moment), computer and dropped seats by the master's computer player. A spectator is
// offered a computer seat during the round. GameControl keeps the views.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "foundation/storage/PreferenceValueString.h"
#include "rules/DfAI.h"
#include "rules/DfGame.h"
#include "table/ExchangeOrder.h"

namespace daifugo::services {
class OnlinePlay;
class RoomMember;
}  // namespace daifugo::services

namespace daifugo {

class GameControl;

namespace table {
class GameManager;
class GamePlayer;
}  // namespace table

class OnlineTable : public engine::Component {
 public:
  struct Settings {
    bool enabled = false;
    // Ready is pressed only once the roster holds this many humans (0: at once).
    int humans = 0;
    // A scripted player answers for the user: his turns, the takeover question.
    bool robot = false;
    // The table leaves the room after this many rounds (0: never).
    int rounds = 0;
  };
  // The name of the online hub's persistent object, which carries the match component.
  static constexpr std::string_view kHubObject = "RPCManager";
  static constexpr std::string_view kTimeOutMessage = "一定時間操作がないため\n切断しました。";
  // Seconds a computer player (and the robot) takes over a decision.
  static constexpr double kThinkSeconds = 0.3;

  static void Configure(Settings settings);
  static const Settings& settings();
  // The match component on the hub's object, or none before the hub exists.
  static table::GameManager* FindGameManager();

  OnlineTable();

  // Starts the match of the room on that table.
  void Begin(GameControl& control);
  // A round is set up and not yet over: the engine may be stepped.
  bool roundRunning() const { return roundRunning_; }
  // The end of the round has been shown.
  void OnRoundShown();
  int roundsPlayed() const { return roundsPlayed_; }

  // ---- the engine's questions for the online table ----
  void OnEvent(DfGame::EventId id);
  DfGame::Action getAction(int actionId, DfPlayer& player, DfMeld& meld, bool& doKakumei);
  std::optional<DfGame::CardList> getCards(int actionId, DfPlayer& player, int num,
                                           DfGame::GetCardsType type);
  int32_t getRandomSeed();

  // The screen index of a seat: turn order from the viewed seat (the user's, for a spectator
  // the computer seat he would take over).
  int ScreenIndex(const DfPlayer& player) const;
  // The user's seat id, -1 for a spectator.
  int GetDfIdUser() const;
  int GetDfIdUserView() const;
  bool IsUser(const DfPlayer& player) const;
  // A spectator who may take over a computer seat.
  bool CanChangeAudience() const;
  // The inactivity watchdog fired: the error scene and a disconnect.
  void OnTimeOut();

 protected:
  void OnDestroy() override;

 private:
  services::OnlinePlay& online() const;
  engine::Task Run();
  engine::Task WaitMasterClient();
  engine::Task WaitForReadyGame();
  engine::Task ChangeFromAudience();
  void PressReadyWhenMet();
  bool RoundRecordIsSame(const DfGame& game, bool resumed);
  // The number of the round just set up, counting from 1.
  static int RoundNumber(const DfGame& game, bool resumed);
  // One line per round for whoever reads the log: room, round, seat, resumed or not.
  void LogRound(const DfGame& game, bool resumed) const;
  void ExitGame();
  bool Thinking();
  DfAI& Ai(DfPlayer& player);
  table::GamePlayer& Inbox(const DfPlayer& player) const;
  // The roster's seated members by seat id.
  std::vector<services::RoomMember*> SeatMembers() const;
  bool Decides(const DfPlayer& player) const;
  DfGame::Action Decide(DfPlayer& player, DfMeld& meld);
  DfGame::CardList DecideCards(int actionId, DfPlayer& player, int num, DfGame::GetCardsType type);
  // A decision taken from an inbox that its seat could not make: reported, and its sender's
  // connection closed by the master (the seat then goes to the computer player).
  void Reject(table::GamePlayer& inbox, const std::string& text);

  engine::Ref<GameControl> control_;
  table::GameManager* gameManager_ = nullptr;
  engine::Task run_;
  engine::Task takeover_;
  bool roundRunning_ = false;
  int roundsPlayed_ = 0;
  bool readyPressed_ = false;
  double decideAt_ = 0;
  double timeOfStartAction_ = 0;
  double holdPassUntil_ = 0;
  std::array<DfAI, 5> ais_;
  std::array<bool, 5> aiStale_{};
  std::array<bool, 5> droppedLogged_{};
  table::ExchangeOrder exchangeOrder_;
  PreferenceValueString lastRound_;
  bool sameRound_ = false;
};

}  // namespace daifugo
