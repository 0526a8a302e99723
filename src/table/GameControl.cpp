/*
 * Builds the table scene and carries a match on it from round to round. Start picks between a
 * networked room, the lobby's offline room and a practice table, then launches a coroutine that
 * ends in InitGame, which waits for the players, has the match component set up a round and queues
 * its opening. From then on Update steps the frame loop, whose phase stack decides whether the
 * engine may move. RoundResult closes a round and calls InitGame again until the wanted number is
 * played. The round's engine, game_, is borrowed from the match component and must be dropped when
 * that component lets it go.
 */
#include "table/GameControl.h"

#include <algorithm>
#include <chrono>
#include <exception>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiRoot.h"
#include "foundation/JsonValue.h"
#include "foundation/Utility.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/storage/Config.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/DialogConnecting.h"
#include "foundation/ui/FoundationTemplates.h"
#include "foundation/ui/TemplateCache.h"
#include "foundation/ui/UiBuild.h"
#include "services/Ads.h"
#include "services/GameServer.h"
#include "services/OnlinePlay.h"
#include "services/Records.h"
#include "services/Screens.h"
#include "services/Services.h"
#include "services/Social.h"
#include "table/ActionTimer.h"
#include "table/ActiveTimer.h"
#include "table/GameManager.h"
#include "table/OnlineTable.h"
#include "table/RoundResult.h"
#include "table/SeatAnchors.h"
#include "table/TableInputBuild.h"
#include "table/TableRobot.h"
#include "table/TableTemplates.h"
#include "table/UserInput.h"

namespace daifugo {
namespace {

// Kept outside any component so that Configure can be called before the scene exists. Start takes
// a copy, so a later Configure does not touch a table that is already running.
table::PracticeSettings& Settings() {
  static table::PracticeSettings settings;
  return settings;
}

// SplitMix64: the round seeds of a match, from the match seed alone.
uint64_t NextSeed(uint64_t& state) {
  // The state moves on by a fixed step per call, so the seed of the n-th round depends only on the
  // match seed and n. The unsigned overflow in these lines is part of the algorithm.
  uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

}  // namespace

void GameControl::Configure(table::PracticeSettings settings) {
  Settings() = std::move(settings);
}

const table::PracticeSettings& GameControl::settings() {
  return Settings();
}

void GameControl::BuildScene() {
  using namespace uibuild;
  // The top strip of the screen is the banner's: the field status and the waiting room's top
  // row of buttons lie below it, and the pile a little lower, clear of the top seats' hands.
  constexpr float kFieldStatusY = 370;
  constexpr float kTopButtonsY = 430;
  constexpr float kPileY = -10;
  TableTemplates::EnsureRegistered();
  FoundationTemplates::EnsureRegistered();
  engine::Object* uiRoot = engine::Object::Create("UIRoot");
  uiRoot->SetTag("UIRoot");
  uiRoot->AddComponent<engine::ui::UiRoot>()->SetScreenSize(640, 1136);
  uiRoot->AddComponent<engine::ui::UiCamera>();
  uiRoot->AddComponent<engine::ui::UiEventSystem>();
  engine::Object* controllerObject = engine::Object::Create("GameControl");
  controllerObject->SetTag("GameController");
  auto* control = controllerObject->AddComponent<GameControl>();
  control->sePass = engine::SoundLibrary::Effect("se_pass");
  control->seSkip = engine::SoundLibrary::Effect("se_skip");

  engine::ui::Sprite* felt = SpriteChild(*uiRoot, "Felt", "table", "table_bg", 640, 1136, -10);
  felt->SetColor(engine::Color::FromBytes(40, 120, 72));
  // The popup is built before the pile, which is handed a pointer to it.
  control->popup = &PopupView::Build(*engine::Object::Create("Popup", uiRoot));
  engine::Object* pileObject = engine::Object::Create("Sutefuda", uiRoot);
  pileObject->SetLocalPosition({0, kPileY, 0});
  control->pile = &SutefudaView::Build(*pileObject, control->popup.get());
  engine::Object* statusObject = engine::Object::Create("FieldStatus", uiRoot);
  statusObject->SetLocalPosition({-232, kFieldStatusY, 0});
  control->fieldStatus = &FieldStatusView::Build(*statusObject, felt);
  engine::Object* gaugeObject = engine::Object::Create("ActionTimer", uiRoot);
  gaugeObject->SetLocalPosition({250, -140, 0});
  control->timerView = &ActionTimerView::Build(*gaugeObject);

  // The user's panel belongs to the scene; the others come with the room's player count.
  control->uiRoot = uiRoot;
  // Seat 0 gets its panel already here because the input build below needs that panel's hand. The
  // two-player anchors serve only to place this first seat.
  control->CreatePlayerInfo(0, table::SeatAnchors::ForPlayers(2).front());
  const TableInputBuild::Parts input =
      TableInputBuild::Build(*uiRoot, *control->panels.front()->tefuda, *control->timerView);
  control->userInput = input.userInput;
  control->userInput->seTouch = engine::SoundLibrary::Effect("se_touch");
  control->dialogInfomation = input.dialogInfomation;
  engine::Object* roomObject = engine::Object::Create("WaitingRoom", uiRoot);
  control->waitingRoom = &WaitingRoom::Build(*roomObject, control->dialogInfomation.get());
  // Only the height is changed; x and z stay as the waiting room laid them out, and a button that
  // is not found is skipped.
  for (const char* top :
       {"ButtonExitRoom", "ButtonGotoGameResult", "ButtonChange", "ButtonRule", "ButtonConfig"}) {
    if (engine::Object* button = roomObject->FindChild(top)) {
      const engine::Vec3 at = button->localPosition();
      button->SetLocalPosition({at.x, kTopButtonsY, at.z});
    }
  }
}

// The IsZenkoku test comes first, so its music wins whatever the lobby mode is.
void GameControl::PlayBGM() {
  const services::OnlinePlay& online = services::Services::Online();
  if (online.IsZenkoku()) {
    SoundManager::PlayBGM(SoundManager::BGM_GAME_Rv);
  } else if (online.Mode() == services::LobbyMode::Friends) {
    SoundManager::PlayBGM(SoundManager::BGM_GAME_2);
  } else {
    SoundManager::PlayBGM(SoundManager::BGM_GAME_1);
  }
}

// ---- life cycle ----

table::GameManager* GameControl::gameManager() const {
  return gameManager_.get();
}

services::OnlinePlay& GameControl::online() const {
  return services::Services::Online();
}

void GameControl::Start() {
  settings_ = Settings();
  // The rule must carry the clamped count as well, or the seats and the rule would disagree: a
  // setting of 1 becomes 2 in both.
  settings_.players = std::clamp(settings_.players, 2, kMaxSeats);
  settings_.rule.playerNum = settings_.players;
  // The 0 is only a placeholder: getRandomSeed uses this state only when a seed was set.
  seedState_ = settings_.seed.value_or(0);
  // The lobby's room decides what is played: a room of the networking service, the lobby's
  // offline room of a practice game, or, with no room at all, the table's own practice seats.
  const bool offline = online().IsOfflineMode();
  // Has to come before UseGameManager, which goes by practice_, and it changes what online()
  // returns from here on. The offline flag was read beforehand and still describes the lobby's
  // service.
  if (offline && !online().RoomInfo()) UsePracticeOnline();
  if (!offline) {
    online_ = object().AddComponent<OnlineTable>();
    online_->control = this;
    // A room's table holds its own waiting room.
    if (waitingRoom) engine::Object::Destroy(&waitingRoom->object());
  }
  UseGameManager();
  // The deal and the panels' own slides hold the table like any queued animation.
  loop_.AddWaitAnime([this] { return pile && pile->dealing(); });
  // Panels are looked up anew at each check, so those created later for the room's players are
  // covered too.
  loop_.AddWaitAnime([this] {
    return std::any_of(panels.begin(), panels.end(),
                       [](const engine::Ref<PlayerInfoView>& p) { return p && p->tweening(); });
  });
  if (waitingRoom) waitingRoom->table = WaitingRoomHooks();
  replays_ = table::TableReplayLog(settings_.replaysPath, settings_.onRoundEnd);
  if (settings_.robot) TableRobot::Attach(*this);
  WatchInactivity();
  // The task is kept in a member because the set-up goes on over many frames after Start has
  // returned.
  initGame_ = StartTask();
}

// A practice table: the user and computer players, offline, with this client as master.
void GameControl::UsePracticeOnline() {
  practice_ = true;
  // The service in place until now is remembered twice: as the one behind the practice service,
  // and for OnDestroy, which must put it back because the practice service is a member and dies
  // with this component.
  previousOnline_ = &services::Services::Online();
  practiceOnline_.behind = previousOnline_;
  services::Services::Install(&practiceOnline_);
  services::RoomSummary room;
  room.rule = settings_.rule;
  const std::int32_t own = previousOnline_->GetUniqueId();
  // An id of 0 counts as no account and is replaced by a fixed one. The same id is used for the
  // host and for the members, so the user hosts the practice room.
  practiceOnline_.userId = own != 0 ? own : table::PracticeOnline::kUserIdWithoutAccount;
  room.hostPlayerId = practiceOnline_.userId;
  room.roomId = "practice";
  practiceOnline_.room = room;
  for (int i = 0; i < settings_.players; ++i) {
    members_.push_back(
        std::make_unique<table::PracticeMember>(i, practiceOnline_.userId, settings_.rule.ai));
    // The service gets raw pointers to objects owned by members_. They stay valid while the vector
    // grows, since only the owning pointers move, but members_ must not be emptied while the
    // service is in use.
    practiceOnline_.players.push_back(members_.back().get());
  }
}

void GameControl::UseGameManager() {
  // A room's table plays on the hub's match; a practice table plays offline on one of its own.
  if (!practice_) gameManager_ = services::Services::Online().TableGameManager();
  // Also the fallback for a room when the service has no match component to offer.
  if (gameManager_ == nullptr) gameManager_ = object().AddComponent<table::GameManager>();
  gameManager_->SetTableReport([this](const std::string& text) { return CreateBugReport(text); });
}

void GameControl::OnDestroy() {
  for (const auto& panel : panels) {
    if (panel) panel->RemovePlayerInfo();
  }
  // The round's engine belongs to the match component, which ends it when the room is left.
  if (table::GameManager* match = gameManager_.get()) {
    // The reference is cleared only if the match still holds this very round; a round that it has
    // replaced or ended is not touched.
    if (game_ && match->game() == game_) game_->ClearReference();
    // The report function captures this component, so the match, which may live longer, must not
    // keep it.
    match->SetTableReport(nullptr);
  }
  if (previousOnline_) services::Services::Install(previousOnline_);
}

engine::Task GameControl::StartTask() {
  services::Services::Ad().SetVisibleDelay();
  // The AIs get their reporters before InitGame, so that whatever they report during the first
  // round reaches the event log.
  for (DfAI& ai : ais_) {
    DfAIReporter reporter;
    reporter.addLog = [this](const std::string& text) { Log("report " + text); };
    reporter.addException = [this](const std::string& message, const std::string&) {
      Log("report exception " + message);
    };
    ai.SetReporter(std::move(reporter));
  }
  co_await InitGame(true);
}

engine::Task GameControl::InitGame(bool isFirstGame) {
  services::Services::Screen().ShowRoomChat();
  isFirstGame_ = isFirstGame;
  changableUserView_ = false;
  // The loop stays in INIT through all the waits below, and changes to LOOP only once game_ points
  // to the new round.
  loop_.Clear(Phase::INIT);
  if (OnlineTable* room = online_.get()) room->BeginRoundSetUp();
  if (isFirstGame && online_) {
    // Only the room's description tells whether the room is already in its game.
    engine::Task described = online_->WaitMasterClient();
    co_await described;
  } else if (!isFirstGame && online().IsMasterClient()) {
    // Waiting spectators take the seats of players who left.
    online().UpdateAudience();
  }
  // Later rounds keep the panels of the first.
  if (isFirstGame) CreatePlayerInfos(PlayerNum());
  SetPlayersInfoSub(false);
  // A client that enters a room whose game is already running skips the rank reset, the
  // invitations and the waiting, and joins that game. Every later round takes the waiting path.
  if (!isFirstGame || !online().IsInGame()) {
    for (const auto& panel : panels) {
      // Between rounds the panel's present rank is passed along as the second value while the
      // first becomes none; in the first game there is no earlier rank to pass.
      if (panel) panel->SetRank(DfGameRank::NONE, isFirstGame ? DfGameRank::NONE : panel->rank());
    }
    if (ShouldInvitePlayers()) co_await InvitePlayers();
    co_await WaitForReadyGame();
  } else if (OnlineTable* room = online_.get()) {
    room->EnterRunningGame();
  }
  // The task is kept in a variable because its failed state is read after the wait. A set-up that
  // fails, or that leaves no game, ends the match through Fail.
  engine::Task setUp = gameManager_->InitGame(this);
  co_await setUp;
  if (setUp.failed() || gameManager_->game() == nullptr) {
    Fail("the round does not start");
    co_return;
  }
  game_ = gameManager_->game();
  const bool resumed = gameManager_->isResume();
  bool sameRound = false;
  StoreLastRound(resumed, sameRound);
  services::Services::Record().SetRule(game_->rule);
  services::Services::Record().CreatePlayData(online().Players());
  InitActionTimer();
  // Must come before the round is started: StartFreshRound pushes ANIME on top of LOOP, and
  // clearing afterwards would drop it.
  loop_.Clear(Phase::LOOP);
  if (resumed) {
    StartResumedRound(sameRound);
  } else {
    StartFreshRound();
  }
  if (OnlineTable* room = online_.get()) room->OnRoundSetUp(*game_, resumed, sameRound);
}

// With neither an online table nor a waiting room there is nothing to wait for, and the round
// starts at once.
engine::Task GameControl::WaitForReadyGame() {
  if (OnlineTable* room = online_.get()) {
    co_await room->WaitForReadyGame();
  } else if (waitingRoom) {
    co_await waitingRoom->WaitForReadyGame();
  }
}

WaitingRoom::Table GameControl::WaitingRoomHooks() {
  // A waiting room of its own may outlive the table at the scene's end.
  engine::Ref<GameControl> self(this);
  WaitingRoom::Table hooks;
  hooks.panels = [self] {
    std::vector<PlayerInfoView*> shown;
    if (GameControl* t = self.get()) {
      for (const auto& panel : t->panels) shown.push_back(panel.get());
    }
    return shown;
  };
  hooks.setPlayersInfo = [self](bool withAnime) {
    if (GameControl* t = self.get()) t->SetPlayersInfoSub(withAnime);
  };
  hooks.hideUserTefuda = [self](bool hide) {
    if (GameControl* t = self.get()) t->HideUserTefuda(hide);
  };
  // Empty until the first round has been set up, so the waiting room can tell "no round yet" from
  // a count of 0.
  hooks.roundCount = [self] {
    const GameControl* t = self.get();
    return t && t->game_ ? std::optional<int>(t->game_->roundCount) : std::nullopt;
  };
  // Needs no reference to the table, as ExitGame is static and works through the services alone.
  hooks.exitGame = [] { ExitGame(); };
  hooks.finish = [self] {
    if (GameControl* t = self.get()) t->Finish();
  };
  // Without the table the message goes out as it came, with no state added.
  hooks.createBugReport = [self](const std::string& message) {
    const GameControl* t = self.get();
    return t ? t->CreateBugReport(message) : message;
  };
  return hooks;
}

void GameControl::HideUserTefuda(bool hide) {
  if (PlayerInfoView* user = panels.empty() ? nullptr : panels.front().get()) {
    user->hideTefuda = hide;
    user->UpdateReverse();
  }
}

// The room is tested before its host is read. Both the host and the master test must hold, so a
// client that took over as master from someone else's room sends no invitations.
bool GameControl::ShouldInvitePlayers() const {
  const std::optional<services::RoomSummary> room = online().RoomInfo();
  return Config::instance().pushNotification && online().IsFriends() && isFirstGame_ && room &&
         room->hostPlayerId == online().GetUniqueId() && online().IsMasterClient();
}

engine::Task GameControl::InvitePlayers() {
  // While the window is open, players may arrive; this keeps the panels up to date. The handler
  // captures this component and is removed once the window is closed.
  const engine::EventHandle roster =
      online().onUpdatePlayerInfo().Add([this] { SetPlayersInfoSub(true); });
  // The room may be dereferenced without a test only because InitGame calls this after
  // ShouldInvitePlayers has found one.
  engine::Ref<engine::Object> window(services::Services::Screen().OpenInvitationWindow(
      *online().RoomInfo(), [this] { return dialog(); }, [this] { return connecting(); }));
  while (window && window->activeSelf()) co_await engine::NextFrame();
  if (window) engine::Object::Destroy(window.get());
  online().onUpdatePlayerInfo().Remove(roster);
}

Dialog* GameControl::dialog() {
  // Null when the scene has no template cache, so callers must be ready for no dialog.
  TemplateCache* cache = TemplateCache::OfScene();
  return cache ? cache->Get<Dialog>(Dialog::kTemplate) : nullptr;
}

DialogConnecting* GameControl::connecting() {
  TemplateCache* cache = TemplateCache::OfScene();
  return cache ? cache->Get<DialogConnecting>(DialogConnecting::kTemplate) : nullptr;
}

void GameControl::StoreLastRound(bool resumed, bool& sameRound) {
  // A fresh round is not yet in roundCount, a resumed one is. A fresh first round has count 0 and
  // is stored as round 1; resuming it with a count of 1 builds the same text, and sameRound
  // becomes true.
  const int round = resumed ? game_->roundCount : game_->roundCount + 1;
  const std::optional<services::RoomSummary> room = online().RoomInfo();
  const std::string entered =
      (room ? room->roomId : std::string()) + kLastRoundSeparator + std::to_string(round);
  // The comparison must come before the new text is stored, or every round would look like the
  // same one.
  sameRound = lastRound_.value() == entered;
  lastRound_.value(entered);
}

void GameControl::InitActionTimer() {
  ActionTimer* timer = userInput ? userInput->actionTimer.get() : nullptr;
  if (!timer) return;
  timer->Init(!online().IsAudience(), game_->rule.isAllotedTimeInfinisy());
  // The server's account is looked at only when IsZenkoku holds; elsewhere the rule's own time
  // applies.
  const bool locked = online().IsZenkoku() && services::Services::Server().OwnAccount().isLockTime;
  timer->SetTimeAddMax(locked ? ActionTimer::kLockedTimeAddMax : game_->rule.GetAllottedTime());
}

// Nothing here runs at once. Both steps wait in the queue, and ANIME on top of the stack lets them
// play before the engine moves: first the seating, then the music, the timer and the banner. The
// banner adds 1 because the engine has not counted this round yet.
void GameControl::StartFreshRound() {
  loop_.Enqueue([this] { Sekigae(); });
  loop_.Enqueue([this] {
    PlayBGM();
    if (ActionTimer* timer = userInput ? userInput->actionTimer.get() : nullptr) {
      timer->ResetTimer(isFirstGame_);
    }
    if (popup) popup->AddStartRound(game_->roundCount + 1);
    Log("banner ROUND " + std::to_string(game_->roundCount + 1));
  });
  loop_.Push(Phase::ANIME);
}

// A resumed table is shown as it stands, with no queue and no banner. The timer carries on only
// when this client was already in the same round; otherwise it starts over.
void GameControl::StartResumedRound(bool sameRound) {
  if (ActionTimer* timer = userInput ? userInput->actionTimer.get() : nullptr) {
    if (sameRound) {
      timer->ResumeTimer();
    } else {
      timer->ResetTimer(isFirstGame_);
    }
  }
  UpdatePlayers();
  OnResume();
  PlayBGM();
}

engine::Task GameControl::RoundResult() {
  // Takes the loop out of LOOP, so the engine does not move while the result is shown.
  loop_.Push(Phase::INIT);
  ++roundsPlayed_;
  if (game_) replays_.Append(*game_);
  // The reference turns empty when the window is destroyed, and that is what the loop below waits
  // for.
  engine::Ref<engine::Object> window(CreateRoundResult());
  if (window) {
    const double opened = engine::Time::time();
    while (window) co_await engine::NextFrame();
    if (OnlineTable* room = online_.get()) room->OnRoundResultClosed(engine::Time::time() - opened);
  } else {
    // Without a window the round is recorded here, followed by a short pause in place of the
    // user's reading time.
    RecordRound();
    co_await engine::Seconds(kRoundEndSeconds);
  }
  // A setting of 0 means no limit. With 3, the third result ends the match and the return below
  // keeps InitGame from starting a fourth round.
  if (settings_.rounds > 0 && roundsPlayed_ >= settings_.rounds) {
    if (OnlineTable* room = online_.get()) room->OnMatchEnd();
    FinishMatch(0);
    // A practice match of a set number of rounds goes on to the result, as leaving it does.
    if (!online_ && !settings_.quitAtEnd) online().GoToGameResult();
    co_return;
  }
  co_await InitGame(false);
}

engine::Object* GameControl::CreateRoundResult() {
  // The window's class, not this table's RoundResult task.
  daifugo::RoundResult* window = game_ ? daifugo::RoundResult::Open(*game_) : nullptr;
  return window ? &window->object() : nullptr;
}

void GameControl::RecordRound() {
  services::Records& records = services::Services::Record();
  // Has to be read before FinishPlayData, which closes the current record. If none was open, the
  // newest entry in the list belongs to an earlier round, and its points would be counted a second
  // time.
  const bool kept = records.PlayDataCurrent() != nullptr;
  records.FinishPlayData(*game_);
  // Finishing hands the current record over to the match's rounds, where it is the newest.
  const std::vector<const services::RoundRecord*> rounds = records.PlayDatas();
  if (kept && !rounds.empty()) online().UpdatePoint(*rounds.back());
  online().FinishRound();
}

void GameControl::FinishMatch(int exitCode) {
  // Only the first call counts, so an error after a regular end changes neither the log nor the
  // exit code.
  if (finished_) return;
  finished_ = true;
  Finish();
  Log("end match rounds " + std::to_string(roundsPlayed_));
  if (settings_.quitAtEnd) {
    if (engine::Application* app = engine::Application::Current()) app->Quit(exitCode);
  }
}

void GameControl::Finish() {
  loop_.Finish();
}

// The inactivity watchdog of the user's inputs ends the visit.
void GameControl::WatchInactivity() {
  ActionTimer* bank = userInput ? userInput->actionTimer.get() : nullptr;
  ActiveTimer* watchdog = bank ? bank->activeTimer.get() : nullptr;
  if (!watchdog) return;
  engine::Ref<GameControl> self(this);
  // Set on the timer's own watchdog, which could outlive the table, hence the reference instead of
  // this.
  watchdog->onTimeOut = [self] {
    if (GameControl* control = self.get()) control->OnTimeOut();
  };
}

// The resume data goes first, so a game left on purpose is not offered again. Leaving the room
// comes last, and its callback loads the lobby whatever result code it gets.
void GameControl::ExitGame() {
  services::Services::Record().ClearResumeData();
  services::OnlinePlay& online = services::Services::Online();
  online.StopGameSyncOtherPlayers();
  online.ResetRoundCountNow();
  online.UpdateReadyOwn(false);
  online.LeaveRoom([](int) { services::Services::Screen().LoadLevel("Lobby", true, false); });
}

void GameControl::OnTimeOut() {
  engine::Logger::Write(engine::LogType::Log,
                        "table: no input for " +
                            std::to_string(static_cast<int>(ActiveTimer::kTimeLimit)) +
                            " s of the user's turns; disconnected");
  services::Services::Server().LoadLevelInGame(std::string(kTimeOutMessage));
  online().Disconnect();
  // Stops the loop only. Unlike Fail, this does not pass through FinishMatch, so it sets no exit
  // code and writes no end line to the event log.
  Finish();
}

void GameControl::Fail(const std::string& message) {
  engine::Logger::Write(engine::LogType::Error, message);
  Log("error " + message);
  // The exit code 1 takes effect only with quitAtEnd; otherwise the failed match just stops.
  FinishMatch(1);
}

void GameControl::Log(std::string line) {
  eventLog_.push_back(std::move(line));
}

std::string GameControl::CreateBugReport(const std::string& message) const {
  JsonMap map;
  // The entries are added one by one, so a report survives an error halfway. If writing the game
  // throws, the time and the mode are already in the map and the exception is added after them.
  try {
    map.emplace_back("timeSinceLevelLoad", engine::Time::timeSinceSceneLoad());
    map.emplace_back("mode", static_cast<int>(online().Mode()));
    map.emplace_back("game",
                     gameManager_ && game_ ? gameManager_->CreateResumeStr() : std::string("null"));
    map.emplace_back("isMasterClient", online().IsMasterClient());
    map.emplace_back("roomManager", online().RoomToJson());
    JsonList views;
    for (const auto& panel : panels) {
      const services::RoomMember* member = panel ? panel->playerInfo() : nullptr;
      // An empty seat is written as "null" instead of being left out, so a position in the list
      // remains the panel's index.
      views.emplace_back(member ? std::to_string(member->uniqueId()) : std::string("null"));
    }
    map.emplace_back("playerViews", std::move(views));
  } catch (...) {
    if (auto error = Utility::ExceptionToJson(std::current_exception())) {
      map.emplace_back("exception", std::move(*error));
    }
  }
  return message + " " + Utility::JsonEncode(map);
}

// ---- the frame loop ----

TableFrameLoop::Hooks GameControl::LoopHooks() {
  TableFrameLoop::Hooks hooks;
  hooks.stepEngine = [this] { return StepEngine(); };
  // Without user input or a popup these answer false, so a missing part never holds up the loop.
  hooks.isWaitInput = [this] { return userInput && userInput->isWaitInput(); };
  hooks.isBannerPlaying = [this] { return popup && popup->isPlaying(); };
  return hooks;
}

void GameControl::Update() {
  // A lost connection finishes the room's game under the table: nothing of it is left to play
  // or to show, and the error scene is on its way.
  if (game_ && gameManager_ && gameManager_->game() != game_) {
    game_ = nullptr;
    players_.clear();
    finished_ = true;
    Finish();
    Log("the game ended under the table");
    return;
  }
  // An error thrown while the loop steps, such as the one from StepEngine, ends the match through
  // Fail instead of leaving Update.
  try {
    loop_.Step(LoopHooks());
  } catch (const std::exception& e) {
    Fail(e.what());
    return;
  }
  // The views are compared only when LOOP is on top; during animations they may rightly lag behind
  // the game.
  if (game_ && loop_.Top() == Phase::LOOP && !finished_) ReportViewMismatch();
}

void GameControl::ReportViewMismatch() {
  // Passes the last event along as context. The full report, with the whole game written out, is
  // built only if the callback is run.
  viewCheck_.Note(CheckViews(), eventLog_.empty() ? "" : eventLog_.back(),
                  [this](const std::string& message) {
                    services::Services::Server().AddBugLog(CreateBugReport(message));
                  });
}

DfGame::Phase GameControl::StepEngine() {
  // Checked here so that a round with no phase left ends as a logged failure.
  if (game_->phaseStack.empty()) throw std::logic_error("the phase stack is empty");
  return game_->process();
}

std::string GameControl::CheckViews() const {
  return game_ ? table::TableViewCheck::Check(*game_, players_, panels, pile.get()) : "";
}

int32_t GameControl::getRandomSeed() {
  // A practice match repeats from its match seed; otherwise the master draws the seed from the
  // clock: the low 32 bits of the 100-ns ticks since the year 1.
  if (online_ == nullptr && settings_.seed) return static_cast<int32_t>(NextSeed(seedState_));
  // The 100-ns ticks between the start of year 1 and the start of 1970, where the system clock's
  // epoch lies.
  constexpr int64_t kTicksAtUnixEpoch = 621355968000000000LL;
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  const int64_t ticks =
      std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100 + kTicksAtUnixEpoch;
  // The value may come out negative: low bits of 0xFFFFFFFF give -1. It runs through all 32-bit
  // values in about 429 seconds and then repeats.
  return static_cast<int32_t>(static_cast<uint32_t>(ticks & 0xFFFFFFFF));
}

}  // namespace daifugo
