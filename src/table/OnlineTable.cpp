#include "table/OnlineTable.h"

#include <algorithm>
#include <memory>

#include "engine/Application.h"
#include "engine/LocalClock.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "foundation/storage/PreferenceKeys.h"
#include "foundation/ui/CreateTemplate.h"
#include "foundation/ui/Dialog.h"
#include "services/GameServer.h"
#include "services/OnlinePlay.h"
#include "services/Records.h"
#include "services/RoomMember.h"
#include "services/Services.h"
#include "table/AudienceSeat.h"
#include "table/GameControl.h"
#include "table/GameManager.h"
#include "table/GamePlayer.h"
#include "table/RemoteSeat.h"

namespace daifugo {
namespace {

using Action = DfGame::Action;
using GetCardsType = DfGame::GetCardsType;

OnlineTable::Settings& SettingsStore() {
  static OnlineTable::Settings settings;
  return settings;
}

bool IsExchange(GetCardsType type) {
  return type == GetCardsType::SWAP || type == GetCardsType::SWAP_HINMIN;
}

int HumansIn(const std::vector<services::RoomMember*>& players) {
  return static_cast<int>(std::count_if(players.begin(), players.end(), [](auto* m) {
    return m != nullptr && !m->isNpc() && m->isOnline();
  }));
}

std::string ActionName(Action action) {
  switch (action) {
    case Action::THINKING:
      return "THINKING";
    case Action::PASS:
      return "PASS";
    case Action::MELD:
      return "MELD";
  }
  return "?";
}

}  // namespace

void OnlineTable::Configure(Settings settings) {
  SettingsStore() = settings;
}

const OnlineTable::Settings& OnlineTable::settings() {
  return SettingsStore();
}

table::GameManager* OnlineTable::FindGameManager() {
  engine::Object* hub = engine::Object::Find(kHubObject);
  return hub ? hub->GetComponent<table::GameManager>() : nullptr;
}

OnlineTable::OnlineTable()
    : lastRound_(std::string(PreferenceKeys::kLastRoundEntered), "", false, true) {}

services::OnlinePlay& OnlineTable::online() const {
  return services::Services::Online();
}

void OnlineTable::Begin(GameControl& control) {
  control_ = &control;
  gameManager_ = FindGameManager();
  if (gameManager_ == nullptr) {
    engine::Logger::Write(engine::LogType::Error, "online table: no match component");
    return;
  }
  gameManager_->SetTableReport([](const std::string& text) { return text; });
  run_ = Run();
}

void OnlineTable::OnDestroy() {
  if (gameManager_ != nullptr) gameManager_->SetTableReport(nullptr);
}

// ---- the match ----

engine::Task OnlineTable::Run() {
  co_await WaitMasterClient();
  for (bool first = true;; first = false) {
    if (!first && online().IsMasterClient()) online().UpdateAudience();
    // A client that entered a running game skips its first waiting room.
    if (!first || !online().IsInGame()) co_await WaitForReadyGame();
    engine::Task init = gameManager_->InitGame(control_.get());
    co_await init;
    DfGame* game = gameManager_->game();
    GameControl* control = control_.get();
    if (game == nullptr || control == nullptr) co_return;
    const bool resumed = gameManager_->isResume();
    sameRound_ = RoundRecordIsSame(*game, resumed);
    services::Services::Record().SetRule(game->rule);
    services::Services::Record().CreatePlayData(online().Players());
    aiStale_.fill(true);
    droppedLogged_.fill(false);
    exchangeOrder_.Reset();
    control->AdoptOnlineRound(*game, resumed, SeatMembers());
    LogRound(*game, resumed);
    roundRunning_ = true;
    if (CanChangeAudience()) takeover_ = ChangeFromAudience();
    co_await engine::Until([this] { return !roundRunning_; });
    ++roundsPlayed_;
    online().FinishRound();
    if (settings().rounds > 0 && roundsPlayed_ >= settings().rounds) {
      ExitGame();
      co_return;
    }
  }
}

int OnlineTable::RoundNumber(const DfGame& game, bool resumed) {
  // A fresh round is counted when the engine deals it; a rebuilt one has been counted.
  return resumed ? game.roundCount : game.roundCount + 1;
}

void OnlineTable::LogRound(const DfGame& game, bool resumed) const {
  const std::optional<services::RoomSummary> room = online().RoomInfo();
  engine::Logger::Write(engine::LogType::Log,
                        "online table: room " + (room ? room->roomId : std::string("-")) +
                            " round " + std::to_string(RoundNumber(game, resumed)) + " seat " +
                            std::to_string(GetDfIdUser()) + (resumed ? " resumed" : "") +
                            (sameRound_ ? " same round" : ""));
}

bool OnlineTable::RoundRecordIsSame(const DfGame& game, bool resumed) {
  const std::optional<services::RoomSummary> room = online().RoomInfo();
  const int round = RoundNumber(game, resumed);
  // The room id and the round number are joined with a separator, so that room "a1" round 2
  // and room "a" round 12 differ.
  const std::string now = (room ? room->roomId : std::string()) + "#" + std::to_string(round);
  const bool same = lastRound_.value() == now;
  lastRound_.value(now);
  return same;
}

engine::Task OnlineTable::WaitMasterClient() {
  while (!online().RoomInfo()) co_await engine::NextFrame();
}

engine::Task OnlineTable::WaitForReadyGame() {
  readyPressed_ = false;
  while (!online().IsInGame()) {
    PressReadyWhenMet();
    // A start agreed while this client was not listening is taken up at once.
    const DfGame* game = gameManager_->game();
    if (game != nullptr && game->roundCount < online().RoundCountNow()) {
      online().StartGameRPC();
      continue;
    }
    co_await engine::NextFrame();
  }
  while (!online().IsUpdatedAudience()) {
    if (online().IsMasterClient()) online().UpdateAudience();
    co_await engine::NextFrame();
  }
  while (!online().IsCreatedPlayers()) {
    if (online().IsMasterClient()) online().StartGame();
    co_await engine::NextFrame();
  }
}

void OnlineTable::PressReadyWhenMet() {
  if (readyPressed_ || !settings().robot || online().IsAudience()) return;
  if (HumansIn(online().Players()) < settings().humans) return;
  readyPressed_ = true;
  online().StartGameSyncOtherPlayers();
}

void OnlineTable::OnRoundShown() {
  roundRunning_ = false;
  if (GameControl* control = control_.get()) control->ReleaseOnlineRound();
}

void OnlineTable::ExitGame() {
  services::Services::Record().ClearResumeData();
  online().StopGameSyncOtherPlayers();
  online().ResetRoundCountNow();
  online().UpdateReadyOwn(false);
  const bool quit = settings().robot;
  online().LeaveRoom([quit](int) {
    if (!quit) return;
    if (engine::Application* app = engine::Application::Current()) app->Quit(0);
  });
  if (GameControl* control = control_.get()) control->Finish();
}

void OnlineTable::OnTimeOut() {
  services::Services::Server().LoadLevelInGame(std::string(kTimeOutMessage));
  online().Disconnect();
  if (GameControl* control = control_.get()) control->Finish();
}

// ---- spectators ----

bool OnlineTable::CanChangeAudience() const {
  if (!online().IsAudience()) return false;
  const std::vector<services::RoomMember*> players = online().Players();
  return std::any_of(players.begin(), players.end(), [](auto* m) { return m && m->isNpc(); });
}

engine::Task OnlineTable::ChangeFromAudience() {
  auto yes = std::make_shared<bool>(settings().robot);
  engine::Ref<Dialog> dialog;
  if (!*yes) {
    dialog = CreateTemplate::Create<Dialog>(Dialog::kTemplate);
    if (Dialog* d = dialog.get()) {
      d->onButtonYes.Add([yes] { *yes = true; });
      d->Open(std::string(table::AudienceSeat::kTakeoverQuestion), true);
      const engine::EventHandle roster = online().onUpdatePlayerInfo().Add([this, dialog] {
        if (!CanChangeAudience()) {
          if (Dialog* open = dialog.get()) open->Close(nullptr, true);
        }
      });
      co_await engine::Until([dialog] { return !dialog || !dialog->isOpen(); });
      online().onUpdatePlayerInfo().Remove(roster);
    }
  }
  const services::RoomMember* target =
      *yes ? table::AudienceSeat::Target(online().Players(), gameManager_->game()) : nullptr;
  if (target == nullptr) co_return;
  const std::int32_t targetId = target->uniqueId();
  auto waiting = std::make_shared<bool>(true);
  auto result = std::make_shared<bool>(false);
  // A new master never saw the request: it is sent again to him.
  const engine::EventHandle master = online().onChangeMasterClient().Add(
      [this, targetId] { online().ChangeFromAudience(targetId); });
  const engine::EventHandle answer =
      online().onResultChangeFromAudience().Add([waiting, result](bool ok) {
        *result = ok;
        *waiting = false;
      });
  online().ChangeFromAudience(targetId);
  co_await engine::Until([waiting] { return !*waiting; });
  online().onChangeMasterClient().Remove(master);
  online().onResultChangeFromAudience().Remove(answer);
  if (!*result) co_return;
  aiStale_.fill(true);
  engine::Logger::Write(engine::LogType::Log,
                        "online table: took over seat " + std::to_string(GetDfIdUser()));
  if (GameControl* control = control_.get()) control->BindOnlinePanels(SeatMembers());
}

// ---- seats ----

std::vector<services::RoomMember*> OnlineTable::SeatMembers() const {
  std::vector<services::RoomMember*> bySeat(table::GameManager::kSeats, nullptr);
  for (services::RoomMember* m : online().Players()) {
    if (m != nullptr && m->dfId() >= 0 && m->dfId() < table::GameManager::kSeats) {
      bySeat[static_cast<std::size_t>(m->dfId())] = m;
    }
  }
  return bySeat;
}

int OnlineTable::GetDfIdUser() const {
  if (online().IsAudience()) return -1;
  const std::int32_t own = online().GetUniqueId();
  for (const services::RoomMember* m : online().Players()) {
    if (m != nullptr && m->uniqueId() == own) return m->dfId();
  }
  return -1;
}

int OnlineTable::GetDfIdUserView() const {
  const int user = GetDfIdUser();
  if (user >= 0) return user;
  const services::RoomMember* target = table::AudienceSeat::Target(
      online().Players(), gameManager_ ? gameManager_->game() : nullptr);
  return target ? target->dfId() : -1;
}

bool OnlineTable::IsUser(const DfPlayer& player) const {
  return player.id == GetDfIdUser() && !online().IsAudience();
}

int OnlineTable::ScreenIndex(const DfPlayer& player) const {
  const DfGame* game = gameManager_ ? gameManager_->game() : nullptr;
  if (game == nullptr) return player.id;
  const auto& seats = game->players;
  const auto n = static_cast<int>(seats.size());
  int at = -1;
  int view = 0;
  const int viewId = GetDfIdUserView();
  for (int i = 0; i < n; ++i) {
    if (seats[static_cast<std::size_t>(i)].get() == &player) at = i;
    if (seats[static_cast<std::size_t>(i)]->id == viewId) view = i;
  }
  if (at < 0) return player.id;
  return (at - view + n) % n;
}

table::GamePlayer& OnlineTable::Inbox(const DfPlayer& player) const {
  return gameManager_->GetGamePlayer(player);
}

bool OnlineTable::Decides(const DfPlayer& player) const {
  // The user's seat is decided here (by his robot when one plays); others only as master.
  return table::RemoteSeat::DeciderOf(IsUser(player), Inbox(player).isOnline(),
                                      online().IsMasterClient()) !=
         table::RemoteSeat::Decider::Wait;
}

DfAI& OnlineTable::Ai(DfPlayer& player) {
  DfGame* game = gameManager_->game();
  const auto seat = static_cast<std::size_t>(player.id);
  if (!IsUser(player) && !Inbox(player).isNpc() && !droppedLogged_[seat]) {
    droppedLogged_[seat] = true;
    engine::Logger::Write(engine::LogType::Log,
                          "online table: the computer player decides "
                          "the dropped seat " +
                              std::to_string(player.id));
  }
  DfAI& ai = ais_[seat];
  // Computer seats play at the rule's strength, a dropped human's seat at full strength.
  const DfAI::Type type =
      Inbox(player).isNpc() ? DfAI::TypeOfRule(game->rule.ai) : DfAI::Type::None;
  if (aiStale_[seat] || ai.daifugo != game || ai.player != &player || ai.type != type) {
    ai.Reset(game, &player, type);
    aiStale_[seat] = false;
  }
  return ai;
}

bool OnlineTable::Thinking() {
  return engine::Time::time() < decideAt_;
}

void OnlineTable::OnEvent(DfGame::EventId id) {
  switch (id) {
    case DfGame::EventId::INIT_ROUND:
      aiStale_.fill(true);
      break;
    case DfGame::EventId::START_SWAP:
      exchangeOrder_.Reset();
      decideAt_ = engine::Time::time() + kThinkSeconds;
      break;
    case DfGame::EventId::START_TURN:
      timeOfStartAction_ = engine::Time::time();
      decideAt_ = timeOfStartAction_ + kThinkSeconds;
      break;
    default:
      break;
  }
}

DfGame::Action OnlineTable::Decide(DfPlayer& player, DfMeld& meld) {
  const DfMeld* chosen = nullptr;
  const Action action = Ai(player).getAction(chosen);
  if (action == Action::MELD && chosen != nullptr) {
    meld = *chosen;
    return Action::MELD;
  }
  return Action::PASS;
}

DfGame::Action OnlineTable::getAction(int actionId, DfPlayer& player, DfMeld& meld,
                                      bool& doKakumei) {
  DfGame& game = *gameManager_->game();
  table::GamePlayer& inbox = Inbox(player);
  doKakumei = true;
  if (engine::Time::time() < holdPassUntil_) return Action::THINKING;
  if (!inbox.isActionEmpty()) {
    const Action queued = inbox.DequeueAction(actionId, meld, doKakumei);
    if (queued == Action::PASS && !IsUser(player) && inbox.isOnline()) {
      // A remote human's pass shows once a fresh draw is not above the time he has spent.
      const double spent = engine::Time::time() - timeOfStartAction_;
      const double hold =
          table::RemoteSeat::DelayPass(game, player, spent, engine::Random::value());
      if (hold > 0) {
        inbox.InsertActionPass(actionId);
        holdPassUntil_ = engine::Time::time() + hold;
        return Action::THINKING;
      }
    }
    if (queued != Action::THINKING) {
      if (!table::RemoteSeat::IsEnableAction(game, queued, queued == Action::MELD ? &meld : nullptr,
                                             player)) {
        Reject(inbox, "Disable Action:" + ActionName(queued) +
                          ",meld=" + (queued == Action::MELD ? meld.ToString() : "null"));
        return Action::THINKING;
      }
      return queued;
    }
  }
  if (!Decides(player) || Thinking()) return Action::THINKING;
  const Action action = Decide(player, meld);
  if (action == Action::MELD) {
    gameManager_->SendActionMeld(actionId, meld, doKakumei, inbox);
  } else {
    gameManager_->SendActionPass(actionId, inbox);
  }
  return action;
}

DfGame::CardList OnlineTable::DecideCards(int actionId, DfPlayer& player, int num,
                                          GetCardsType type) {
  DfGame::CardList cards = Ai(player).getCards(num, type);
  gameManager_->SendGetCards(actionId, type, cards, Inbox(player));
  return cards;
}

std::optional<DfGame::CardList> OnlineTable::getCards(int actionId, DfPlayer& player, int num,
                                                      GetCardsType type) {
  table::GamePlayer& inbox = Inbox(player);
  std::optional<DfGame::CardList> cards;
  if (IsExchange(type)) {
    // Own answers go through the seat's inbox too, so every client hands the engine the
    // exchange answers in its asking order and logs the same replay.
    if (Decides(player) && !Thinking() && !inbox.HasCards(actionId, type)) {
      inbox.EnqueueCards(actionId, type, DecideCards(actionId, player, num, type));
    }
    if (!exchangeOrder_.Admit(player.id, inbox.HasCards(actionId, type))) return std::nullopt;
    cards = inbox.DequeueCards(actionId, type);
  } else if (!inbox.isCardsEmpty() && (cards = inbox.DequeueCards(actionId, type))) {
    // taken from the inbox
  } else if (Decides(player) && !Thinking()) {
    return DecideCards(actionId, player, num, type);
  }
  if (cards && !table::RemoteSeat::IsEnableCards(player, num, type, *cards)) {
    Reject(inbox, "Disable Cards,cards=" + DfCard::ArrayToString(*cards));
    return std::nullopt;
  }
  return cards;
}

int32_t OnlineTable::getRandomSeed() {
  return static_cast<int32_t>(engine::LocalClock::NowTicks() & 0xFFFFFFFF);
}

void OnlineTable::Reject(table::GamePlayer& inbox, const std::string& text) {
  services::Services::Server().AddBugLog(text);
  const services::RoomMember* member = inbox.info();
  const bool remoteHuman = member != nullptr && !member->isNpc() && member->isOnline() &&
                           member->uniqueId() != online().GetUniqueId();
  if (online().IsMasterClient() && remoteHuman) {
    online().CloseConnection(member->netPlayer());
    return;
  }
  if (!online().IsMasterClient() && remoteHuman) return;  // the master closes him; we wait
  services::Services::Server().LoadLevelInGame("");
}

}  // namespace daifugo
