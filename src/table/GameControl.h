// The table controller of the "Game" scene: it owns the rules engine of the match, answers the
// engine as its listener, steps it from the frame loop while no animation of the table runs,
// and turns every engine event into what the views show (the deal, melds flying to the pile,
// passes, exchanges, banners, ranks). Computer seats decide through the computer player after
// a short think; the log of events and banners of a match is kept for checks.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "rules/DfAI.h"
#include "rules/DfGame.h"
#include "table/ActionTimerView.h"
#include "table/FieldStatusView.h"
#include "table/PlayerInfoView.h"
#include "table/PlayerInfoViewListener.h"
#include "table/PopupView.h"
#include "table/PracticeMember.h"
#include "table/PracticeOnline.h"
#include "table/PracticeSettings.h"
#include "table/SutefudaView.h"

namespace daifugo {

class OnlineTable;

class GameControl : public engine::Component,
                    public DfGame::DfEventListener,
                    public PlayerInfoViewListener {
 public:
  static constexpr std::string_view kSceneName = "Game";
  static constexpr int kMaxSeats = 5;
  // Engine steps at most per frame; a round never needs more between two animations.
  static constexpr int kStepsPerFrame = 64;
  static constexpr double kThinkSeconds = 0.45;
  static constexpr double kRoundEndSeconds = 2.0;

  // The settings the next "Game" scene plays with.
  static void Configure(table::PracticeSettings settings);
  static const table::PracticeSettings& settings();
  // The scene: felt, pile, banners, field marks, time gauge and one panel per seat.
  static void BuildScene();

  engine::Ref<PopupView> popup;
  engine::Ref<SutefudaView> pile;
  engine::Ref<FieldStatusView> fieldStatus;
  engine::Ref<ActionTimerView> timerView;
  // Indexed by engine seat id; the user's seat is 0.
  std::vector<engine::Ref<PlayerInfoView>> panels;

  const DfGame* game() const { return game_; }
  int roundsPlayed() const { return roundsPlayed_; }
  bool finished() const { return finished_; }
  // One line per event, banner and finish, in order ("event MELD", "banner KAKUMEI", ...).
  const std::vector<std::string>& eventLog() const { return eventLog_; }
  // Mismatches found between a panel's hand and its seat, or the pile and the field.
  const std::vector<std::string>& viewErrors() const { return viewErrors_; }
  // The views' state equals the engine's (checked every frame while nothing moves).
  std::string CheckViews() const;

  // ---- the online table (GameControlOnline.cpp) ----
  // Shows a round of the room's match: the panels take the seats' members (indexed by seat
  // id) in screen order; a round entered under way is laid out at once without the deal.
  void AdoptOnlineRound(DfGame& game, bool resumed,
                        const std::vector<services::RoomMember*>& seatMembers);
  // The round is over: the engine is no longer the table's.
  void ReleaseOnlineRound();
  // The panels take the seats' members again (a spectator took a seat).
  void BindOnlinePanels(const std::vector<services::RoomMember*>& seatMembers);
  // The visit is over: nothing runs any more.
  void Finish() { finished_ = true; }
  // The online half of an online table, none in a practice match.
  OnlineTable* onlineTable() const;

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

  // ---- PlayerInfoViewListener ----
  void ChangeUserView(PlayerInfoView& view) override;
  void DispScores(bool disp) override;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool Busy() const;
  void StepEngine();
  void StartRound();
  void OnRoundEnd();
  void FinishMatch(int exitCode);
  void Fail(const std::string& message);
  void Log(std::string line);
  void Banner(DfGame::EventId id);
  void ShowFieldStatus(DfGame::EventId id);
  void DealToPanels();
  void ClearTable();
  void LayMeld();
  void MoveCards(DfPlayer& from, DfPlayer& to, const DfGame::CardList& cards);
  void DiscardCards(DfPlayer& player, const DfGame::CardList& cards);
  PlayerInfoView& PanelOf(const DfPlayer& player) const;
  DfAI& AiOf(DfPlayer& player);
  bool Decided();
  void AppendReplay() const;
  std::size_t PanelIndexOf(const DfPlayer& player) const;
  void StartOnline();

  table::PracticeSettings settings_;
  table::PracticeOnline practiceOnline_;
  services::OnlinePlay* previousOnline_ = nullptr;
  engine::Ref<OnlineTable> online_;
  std::unique_ptr<DfGame> ownGame_;
  // The round's engine: the practice match's own, or the room's match component's.
  DfGame* game_ = nullptr;
  std::array<DfAI, kMaxSeats> ai_;
  std::vector<std::unique_ptr<table::PracticeMember>> members_;
  uint64_t seedState_ = 0;
  int roundsPlayed_ = 0;
  bool finished_ = false;
  bool thinking_ = false;
  double decideAt_ = 0;
  double waitUntil_ = 0;
  bool roundOver_ = false;
  engine::Ref<MyTween> sweep_;
  std::vector<std::string> eventLog_;
  mutable std::vector<std::string> viewErrors_;
};

}  // namespace daifugo
