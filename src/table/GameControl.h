// The table controller of the "Game" scene. It runs one match from entering the table to
// leaving it: each round's set-up through the match's GameManager, the engine stepped from
// the table's own phase stack while no animation, input or wait holds it, every engine event
// turned into what the views show, and every seat decision answered: the user's seat through
// the hand input, computer seats through their computer players on the master client, other
// seats from their inboxes. Every decision is checked before the engine sees it. The log of
// events and banners of a match is kept for checks. Each finished round goes to the replay log
// (TableReplayLog), the views are checked against the engine at every quiet frame
// (TableViewCheck), and in headless checks a TableRobot plays the user's seat.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "foundation/storage/PreferenceKeys.h"
#include "foundation/storage/PreferenceValueString.h"
#include "foundation/ui/DialogInfomation.h"
#include "rules/DfAI.h"
#include "rules/DfGame.h"
#include "table/ActionTimerView.h"
#include "table/ExchangeOrder.h"
#include "table/FieldStatusView.h"
#include "table/PlayerInfoView.h"
#include "table/PlayerInfoViewListener.h"
#include "table/PopupView.h"
#include "table/PracticeMember.h"
#include "table/PracticeOnline.h"
#include "table/PracticeSettings.h"
#include "table/SeatAnchors.h"
#include "table/SutefudaView.h"
#include "table/TableFrameLoop.h"
#include "table/TableReplayLog.h"
#include "table/TableViewCheck.h"
#include "table/UserInput.h"
#include "table/WaitingRoom.h"

namespace daifugo::table {
class GameManager;
class GamePlayer;
}  // namespace daifugo::table

namespace daifugo {

class Dialog;
class DialogConnecting;
class OnlineTable;

class GameControl : public engine::Component,
                    public DfGame::DfEventListener,
                    public PlayerInfoViewListener {
 public:
  using Phase = TableFrameLoop::Phase;
  static constexpr std::string_view kSceneName = "Game";
  static constexpr int kMaxSeats = 5;
  // The room id and the number of the round this client last entered.
  static constexpr std::string_view kLastRoundKey = PreferenceKeys::kLastRoundEntered;
  static constexpr char kLastRoundSeparator = '#';
  // Without a round result window the table holds the finished round this long.
  static constexpr double kRoundEndSeconds = 2.0;
  static constexpr std::string_view kTimeOutMessage = "一定時間操作がないため\n切断しました。";
  // Shown once per installation when the user has finished while the round goes on.
  static constexpr std::string_view kViewTipKey = PreferenceKeys::kTapToSeeHandsTipShown;
  static constexpr std::string_view kViewTip =
      "自分があがったあとに\r\n他のプレイヤーをタップすると\r\n手札を見ることができます。\r\n\r\n手札の公開は、設定より\r\n変更することができます。";

  // The settings the next "Game" scene plays with.
  static void Configure(table::PracticeSettings settings);
  static const table::PracticeSettings& settings();
  // The scene: felt, pile, banners, field marks, time gauge, one panel per seat and the
  // user's hand input with its buttons and choice windows.
  static void BuildScene();
  // Table music by lobby mode.
  static void PlayBGM();

  std::shared_ptr<engine::AudioClip> sePass, seSkip;
  engine::Ref<PopupView> popup;
  engine::Ref<SutefudaView> pile;
  engine::Ref<FieldStatusView> fieldStatus;
  engine::Ref<ActionTimerView> timerView;
  engine::Ref<UserInput> userInput;
  engine::Ref<DialogInfomation> dialogInfomation;
  engine::Ref<WaitingRoom> waitingRoom;
  // The seat panels in screen order; index 0 is the user position.
  std::vector<engine::Ref<PlayerInfoView>> panels;
  // Where the panels of the other seats are made.
  engine::Ref<engine::Object> uiRoot;

  const DfGame* game() const { return game_; }
  // The match component the table plays on.
  table::GameManager* gameManager() const;
  // The engine's seats in screen order (entry i is shown by panel i).
  const std::vector<DfPlayer*>& players() const { return players_; }
  const TableFrameLoop& loop() const { return loop_; }
  int roundsPlayed() const { return roundsPlayed_; }
  bool finished() const { return finished_; }
  // One line per event, banner, decision and finish, in order ("event MELD", ...).
  const std::vector<std::string>& eventLog() const { return eventLog_; }
  // Mismatches found between a panel's hand and its seat, or the pile and the field; each is
  // sent to the bug report once while it lasts.
  const std::vector<std::string>& viewErrors() const { return viewCheck_.errors(); }
  // The views' state equals the engine's (checked every frame while nothing moves).
  std::string CheckViews() const;

  // ---- the match ----
  // The visit is over: the frame loop stops.
  void Finish();
  // Leaves the room for the lobby: the resume record cleared, the ready synchronisation
  // stopped and the own ready flag off.
  static void ExitGame();
  // The inactivity watchdog: the error scene with the disconnect message.
  void OnTimeOut();
  // A bug report text: the message and the table's state as JSON.
  std::string CreateBugReport(const std::string& message) const;
  // The scene's dialog and connecting overlay, made on first use.
  Dialog* dialog();
  DialogConnecting* connecting();
  // The user, a spectator until now, holds a seat (GameControlOnline.cpp): his time bank and
  // hand input start, the view turns to his seat, and the engine asks for it at once.
  void OnSeatTakenOver();
  // A spectator is asked whether he takes a computer seat: the view stays until he answers.
  void OnTakeoverAsked();
  // Drops every wait for another seat (an exchange input that finished, a takeover).
  void RemovePhase(Phase target) { loop_.RemovePhase(target); }
  // A spectator who takes no seat may look at the seats' hands while the round runs
  // (GameControlOnline.cpp).
  void OnTakeoverDeclined();
  // The view turns to the seat the user watches, after the animations queued before.
  void FollowViewedSeat();
  // Hides or shows the hand at the user position.
  void HideUserTefuda(bool hide);
  // What a waiting room asks of this table.
  WaitingRoom::Table WaitingRoomHooks();

  // ---- DfGame::DfEventListener ----
  void onEvent(DfGame::EventId id) override;
  void onFinish(DfPlayer& player) override;
  DfGame::Action getAction(int actionId, DfPlayer& player, DfMeld& meld, bool& doKakumei) override;
  std::optional<DfGame::CardList> getCards(int actionId, DfPlayer& player, int num,
                                           DfGame::GetCardsType type) override;
  int32_t getRandomSeed() override;
  void OnSwap(DfPlayer& player1, DfPlayer& player2, const DfGame::CardList& cards1,
              const DfGame::CardList& cards2) override;
  void OnWatashi(DfPlayer& playerFrom, DfPlayer& playerTo, const DfGame::CardList& cards) override;
  void OnSute(DfPlayer& player, const DfGame::CardList& cards) override;
  void OnBomber(const std::vector<DfCard::Number>& numbers,
                const DfGame::BomberTable& dic) override;
  void OnSekigae() override;

  // ---- PlayerInfoViewListener ----
  void ChangeUserView(PlayerInfoView& view) override;
  void DispScores(bool disp) override;

  // ---- seats ----
  // The engine seat id of the user's member, -1 when the user has no seat.
  int GetDfIdUser() const;
  bool IsUser(const DfPlayer* seat) const;
  int GetDfIdUserView() const;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // ---- life cycle (GameControl.cpp) ----
  void UsePracticeOnline();
  void WatchInactivity();
  void UseGameManager();
  engine::Task StartTask();
  engine::Task InitGame(bool isFirstGame);
  // The waiting room before a round; offline the round starts at once.
  engine::Task WaitForReadyGame();
  // The friend invitation window before a friends room's first round, when the user hosts it.
  engine::Task InvitePlayers();
  bool ShouldInvitePlayers() const;
  engine::Task RoundResult();
  // The round result window, or none when it cannot be made: the table then records the
  // round itself and holds it for kRoundEndSeconds.
  engine::Object* CreateRoundResult();
  void RecordRound();
  void StoreLastRound(bool resumed, bool& sameRound);
  void InitActionTimer();
  void StartFreshRound();
  void StartResumedRound(bool sameRound);
  void FinishMatch(int exitCode);
  void Fail(const std::string& message);
  void Log(std::string line);
  DfGame::Phase StepEngine();
  void ReportViewMismatch();
  services::OnlinePlay& online() const;
  TableFrameLoop::Hooks LoopHooks();

  // ---- events (GameControlEvents.cpp) ----
  void OnInitRound();
  void OnStartRound();
  void OnStartTurn();
  void OnEndTurn();
  void OnClearField();
  void EndRound();
  void ChoiceBanner(DfGame::EventId id);
  void Banner(DfGame::EventId id, bool isKakumei);
  void AddPopupFieldStatus(DfGame::EventId id);
  void Meld(const DfMeld& meld);
  void Tenpen();
  void MoveHand(PlayerInfoView& panel, std::vector<CardSprite*> sprites);
  void RemoveCards(PlayerInfoView& panel, const DfGame::CardList& cards);
  void TakeFromHand(PlayerInfoView& panel, const std::vector<CardSprite*>& sprites);
  void GiveToHand(PlayerInfoView& panel, CardSprite& sprite);
  bool CanUserAction() const;
  // A spectator with no takeover question pending (false at a practice table).
  bool ChangableUserViewAudience() const;
  std::string CurrentUniqueId() const;

  // ---- decisions (GameControlDecisions.cpp) ----
  DfGame::Action DecideTurn(int actionId, DfPlayer& player, table::GamePlayer& gp,
                            DfMeld& inboxMeld, const DfMeld*& chosen, bool& doKakumei, bool& send);
  DfGame::Action UserTurn(DfPlayer& player, table::GamePlayer& gp, const DfMeld*& chosen,
                          bool& doKakumei);
  std::optional<DfGame::CardList> DecideCards(DfPlayer& player, table::GamePlayer& gp, int num,
                                              DfGame::GetCardsType type, bool& send);
  void WaitForSeat(table::GamePlayer& gp, std::function<bool()> waiting);
  // The master's end of a wait for a remote human who has not answered in time.
  void CloseSilentSeat(table::GamePlayer& gp);
  bool IsSeatDecidedHere(const table::GamePlayer& gp) const;
  double GetDelayPass(const DfPlayer& player);
  void RefuseDecision(const std::string& text, table::GamePlayer& gp);
  void CloseConnectionIfMaster(table::GamePlayer& gp);
  void StartSwap();
  void StartInputCards(DfGame::GetCardsType type, int num, DfPlayer& playerUser);
  static int GetSwapNum(DfGameRank rank);

  // ---- seats (GameControlSeats.cpp) ----
  // The panels for the player count: the user's panel moves to its place and the others are
  // made at theirs.
  void CreatePlayerInfos(int playerNum);
  PlayerInfoView& CreatePlayerInfo(std::size_t index, const table::SeatPlace& place);
  // The room rule's player count (the table's own practice seats without a room).
  int PlayerNum() const;
  void SetPlayersInfoSub(bool withAnime);
  void UpdatePlayers();
  void UpdatePlayers(int dfId);
  void Sekigae();
  void ChangeUserViewSub(PlayerInfoView& target, bool withoutCards);
  void MoveView(PlayerInfoView& panel, std::size_t index, const DfPlayer& seat, engine::Vec3 from,
                const std::vector<CardSprite*>* sprites);
  // Back to the user's own seat when another one is shown.
  void ChangeUserViewOwn();
  void ShowViewTipOnce();
  void SetPlayersRank();
  void ResetPositionAll();
  void OnResume();
  int IndexOf(const DfPlayer& player) const;
  PlayerInfoView& PanelOf(const DfPlayer& player) const;
  DfAI& AiOf(const DfPlayer& player);
  bool IsUserPanel(const PlayerInfoView& panel) const;
  // Turns the view to the seat the user watches when another one is shown at his position.
  void ChangeUserViewIf();

  table::PracticeSettings settings_;
  table::PracticeOnline practiceOnline_;
  bool practice_ = false;
  services::OnlinePlay* previousOnline_ = nullptr;
  // The hub's match component may go before this table (the room left at the match's end).
  engine::Ref<table::GameManager> gameManager_;
  // The online half in a room of the installed online play; none in practice.
  engine::Ref<OnlineTable> online_;
  // Exchange answers go to the engine in its asking order.
  table::ExchangeOrder exchangeOrder_;
  DfGame* game_ = nullptr;
  TableFrameLoop loop_;
  std::vector<DfPlayer*> players_;
  // Where each panel rests on the table.
  std::vector<engine::Vec3> anchors_;
  std::array<DfAI, kMaxSeats> ais_;
  std::vector<std::unique_ptr<table::PracticeMember>> members_;
  PreferenceValueString lastRound_{std::string(kLastRoundKey), "", false, true};
  uint64_t seedState_ = 0;
  double timeOfStartAction_ = 0;
  engine::Ref<PlayerInfoView> playerInfoLast_;
  bool changableUserView_ = false;
  bool isFirstGame_ = true;
  int roundsPlayed_ = 0;
  bool finished_ = false;
  engine::Task initGame_;
  std::vector<std::string> eventLog_;
  table::TableViewCheck viewCheck_;
  table::TableReplayLog replays_;
};

}  // namespace daifugo
