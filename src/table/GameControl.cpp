#include "table/GameControl.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <set>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiRoot.h"
#include "foundation/ui/UiBuild.h"
#include "rules/Base64.h"
#include "services/Services.h"
#include "table/OnlineTable.h"
#include "table/TableTemplates.h"

namespace daifugo {
namespace {

using EventId = DfGame::EventId;

table::PracticeSettings& Settings() {
  static table::PracticeSettings settings;
  return settings;
}

// SplitMix64: the round seeds of a match, from the match seed alone.
uint64_t NextSeed(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

struct SeatPlace {
  float x, y;       // the panel
  float hx, hy;     // its hand, in the panel's space
  float handScale;  // opponents' hands are small
};
constexpr SeatPlace kUserPlace = {-235, -250, 235, -160, 1.0f};
constexpr SeatPlace kRight = {245, 110, -70, 125, 0.4f};
constexpr SeatPlace kTop = {0, 420, 0, -125, 0.4f};
constexpr SeatPlace kLeft = {-245, 110, 70, 125, 0.4f};
constexpr SeatPlace kTopRight = {150, 420, 0, -125, 0.4f};
constexpr SeatPlace kTopLeft = {-150, 420, 0, -125, 0.4f};
constexpr SeatPlace kLowRight = {245, -10, -70, 125, 0.4f};
constexpr SeatPlace kLowLeft = {-245, -10, 70, 125, 0.4f};

// The opponents' places, clockwise from the user's right, for 1 to 4 opponents.
std::vector<SeatPlace> OpponentPlaces(int opponents) {
  switch (opponents) {
    case 1:
      return {kTop};
    case 2:
      return {kTopRight, kTopLeft};
    case 3:
      return {kRight, kTop, kLeft};
    default:
      return {kLowRight, kTopRight, kTopLeft, kLowLeft};
  }
}

// The events that show no banner of their own at the table.
bool IsQuietEvent(EventId id) {
  switch (id) {
    case EventId::NONE:
    case EventId::INIT_ROUND:
    case EventId::START_SWAP:
    case EventId::START_TURN:
    case EventId::MELD:
    case EventId::PASS:
    case EventId::END_TURN:
    case EventId::CLEAR_FIELD:
      return true;
    default:
      return false;
  }
}

std::set<const DfCard*> CardSet(std::span<const DfCard* const> cards) {
  return {cards.begin(), cards.end()};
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
  TableTemplates::EnsureRegistered();
  engine::Object* uiRoot = engine::Object::Create("UIRoot");
  uiRoot->SetTag("UIRoot");
  uiRoot->AddComponent<engine::ui::UiRoot>()->SetScreenSize(640, 1136);
  uiRoot->AddComponent<engine::ui::UiCamera>();
  uiRoot->AddComponent<engine::ui::UiEventSystem>();
  engine::Object* controllerObject = engine::Object::Create("GameControl");
  controllerObject->SetTag("GameController");
  auto* control = controllerObject->AddComponent<GameControl>();

  engine::ui::Sprite* felt = SpriteChild(*uiRoot, "Felt", "table", "table_bg", 640, 1136, -10);
  felt->SetColor(engine::Color::FromBytes(40, 120, 72));
  control->popup = &PopupView::Build(*engine::Object::Create("Popup", uiRoot));
  engine::Object* pileObject = engine::Object::Create("Sutefuda", uiRoot);
  pileObject->SetLocalPosition({0, 40, 0});
  control->pile = &SutefudaView::Build(*pileObject, control->popup.get());
  engine::Object* statusObject = engine::Object::Create("FieldStatus", uiRoot);
  statusObject->SetLocalPosition({-232, 530, 0});
  control->fieldStatus = &FieldStatusView::Build(*statusObject, felt);
  engine::Object* gaugeObject = engine::Object::Create("ActionTimer", uiRoot);
  gaugeObject->SetLocalPosition({235, -260, 0});
  control->timerView = &ActionTimerView::Build(*gaugeObject);

  const int players = std::clamp(Settings().players, 2, kMaxSeats);
  std::vector<SeatPlace> places = {kUserPlace};
  for (const SeatPlace& p : OpponentPlaces(players - 1)) places.push_back(p);
  for (int i = 0; i < players; ++i) {
    const SeatPlace& place = places[static_cast<std::size_t>(i)];
    engine::Object* o = engine::Object::Create("Seat" + std::to_string(i), uiRoot);
    o->SetLocalPosition({place.x, place.y, 0});
    PlayerInfoView& panel = PlayerInfoView::Build(*o, i == 0);
    engine::Object& hand = panel.tefuda->object();
    hand.SetLocalPosition({place.hx, place.hy, 0});
    hand.SetLocalScale({place.handScale, place.handScale, 1});
    panel.tefuda->scaleDefult = hand.localScale();
    panel.tefuda->shuffle = i != 0;
    control->panels.push_back(&panel);
  }
}

void GameControl::Start() {
  if (OnlineTable::settings().enabled) {
    StartOnline();
    return;
  }
  settings_ = Settings();
  settings_.players = std::clamp(settings_.players, 2, kMaxSeats);
  settings_.rule.playerNum = settings_.players;
  seedState_ = settings_.seed;
  previousOnline_ = &services::Services::Online();
  services::Services::Install(&practiceOnline_);
  for (int i = 0; i < settings_.players; ++i) {
    members_.push_back(std::make_unique<table::PracticeMember>(i, table::PracticeOnline::kUserId));
    practiceOnline_.players.push_back(members_.back().get());
    if (i < static_cast<int>(panels.size()) && panels[static_cast<std::size_t>(i)]) {
      panels[static_cast<std::size_t>(i)]->SetPlayerInfo(members_.back().get(), false,
                                                         settings_.players);
    }
  }
  for (DfAI& ai : ai_) {
    DfAIReporter reporter;
    reporter.addLog = [this](const std::string& text) { Log("report " + text); };
    reporter.addException = [this](const std::string& message, const std::string&) {
      Log("report exception " + message);
    };
    ai.SetReporter(std::move(reporter));
  }
  ownGame_ = std::make_unique<DfGame>();
  game_ = ownGame_.get();
  try {
    game_->init(settings_.rule, this);
  } catch (const std::exception& e) {
    Fail(std::string("the match does not start: ") + e.what());
  }
}

void GameControl::OnDestroy() {
  for (const auto& panel : panels) {
    if (panel) panel->RemovePlayerInfo();
  }
  if (game_) game_->ClearReference();
  if (previousOnline_) services::Services::Install(previousOnline_);
}

void GameControl::Update() {
  if (finished_ || !game_ || Busy()) return;
  if (roundOver_) {
    roundOver_ = false;
    if (online_) {
      online_->OnRoundShown();
    } else {
      StartRound();
    }
    return;
  }
  if (online_ && !online_->roundRunning()) return;
  thinking_ = false;
  for (int i = 0; i < kStepsPerFrame && !finished_ && !thinking_ && !roundOver_ && !Busy(); ++i) {
    StepEngine();
  }
  if (!Busy() && !finished_) {
    const std::string mismatch = CheckViews();
    if (!mismatch.empty() && viewErrors_.size() < 20) {
      viewErrors_.push_back(mismatch);
      engine::Logger::Write(engine::LogType::Error, "table view: " + mismatch);
    }
  }
}

bool GameControl::Busy() const {
  if (engine::Time::time() < waitUntil_) return true;
  if (pile && pile->dealing()) return true;
  // A sweep of the pile ends by dropping every meld group, so nothing is laid before it ends.
  if (const MyTween* sweep = sweep_.get(); sweep && sweep->isRunning()) return true;
  if (popup && popup->isPlaying()) return true;
  return std::any_of(panels.begin(), panels.end(),
                     [](const engine::Ref<PlayerInfoView>& p) { return p && p->tweening(); });
}

void GameControl::StepEngine() {
  try {
    if (game_->phaseStack.empty()) throw std::logic_error("the phase stack is empty");
    if (game_->process() == DfGame::Phase::END_ROUND) OnRoundEnd();
  } catch (const std::exception& e) {
    Fail(std::string("main loop cnt=") + std::to_string(game_->GetActionId()) + " " + e.what());
  }
}

void GameControl::StartRound() {
  if (settings_.rounds > 0 && roundsPlayed_ >= settings_.rounds) {
    FinishMatch(0);
    return;
  }
  ClearTable();
  try {
    game_->init(settings_.rule, this);
  } catch (const std::exception& e) {
    Fail(std::string("the round does not start: ") + e.what());
  }
}

void GameControl::OnRoundEnd() {
  ++roundsPlayed_;
  AppendReplay();
  for (const auto& [rank, player] : game_->playersRank) {
    Log("rank " + std::string(RankName(rank)) + " seat " + std::to_string(player->id));
  }
  roundOver_ = true;
  waitUntil_ = engine::Time::time() + kRoundEndSeconds;
}

void GameControl::AppendReplay() const {
  if (settings_.replaysPath.empty()) return;
  std::ofstream out(settings_.replaysPath, std::ios::app | std::ios::binary);
  out << Base64::Encode(game_->CreateResumeData()) << '\n';
  if (!out) {
    engine::Logger::Write(engine::LogType::Error, "replays: cannot write " + settings_.replaysPath);
  }
}

void GameControl::FinishMatch(int exitCode) {
  if (finished_) return;
  finished_ = true;
  Log("end match rounds " + std::to_string(roundsPlayed_));
  if (settings_.quitAtEnd) {
    if (engine::Application* app = engine::Application::Current()) app->Quit(exitCode);
  }
}

void GameControl::Fail(const std::string& message) {
  engine::Logger::Write(engine::LogType::Error, message);
  Log("error " + message);
  FinishMatch(1);
}

void GameControl::Log(std::string line) {
  eventLog_.push_back(std::move(line));
}

std::string GameControl::CheckViews() const {
  if (!game_) return "";
  for (const auto& player : game_->players) {
    if (PanelIndexOf(*player) >= panels.size()) continue;
    const PlayerInfoView* panel = panels[PanelIndexOf(*player)].get();
    if (!panel || !panel->tefuda) continue;
    std::vector<const DfCard*> shown;
    for (const auto& sprite : panel->tefuda->cards()) {
      if (sprite) shown.push_back(sprite->card());
    }
    if (CardSet(shown) != CardSet(player->hand) || shown.size() != player->hand.size()) {
      return "seat " + std::to_string(player->id) + " shows " + DfCard::ArrayToString(shown) +
             " but holds " + DfCard::ArrayToString(player->hand);
    }
  }
  std::size_t fieldCards = 0;
  for (const DfMeld& meld : game_->field) fieldCards += meld.cards.size();
  std::size_t pileCards = 0;
  for (const auto& sprite : pile->sutefudas()) {
    if (sprite) ++pileCards;
  }
  if (pileCards < fieldCards) {
    return "the pile shows " + std::to_string(pileCards) + " cards of a field of " +
           std::to_string(fieldCards);
  }
  return "";
}

// ---- the engine's events ----

void GameControl::onEvent(EventId id) {
  Log("event " + DfGame::EventName(id));
  if (online_) online_->OnEvent(id);
  switch (id) {
    case EventId::INIT_ROUND:
      for (const auto& player : game_->players) {
        ai_[static_cast<std::size_t>(player->id)].Reset(game_, player.get(),
                                                        DfAI::TypeOfRule(settings_.rule.ai));
      }
      DealToPanels();
      break;
    case EventId::START_ROUND:
      for (const auto& panel : panels) {
        if (panel) panel->OnStartRound();
      }
      break;
    case EventId::START_TURN:
      decideAt_ = engine::Time::time() + kThinkSeconds;
      for (const auto& player : game_->players) {
        PanelOf(*player).SetCursor(player.get() == game_->playerCurrent);
      }
      break;
    case EventId::MELD:
      LayMeld();
      break;
    case EventId::PASS:
      if (game_->playerCurrent) PanelOf(*game_->playerCurrent).SetSign(PlayerInfoView::Sign::Pass);
      break;
    case EventId::CLEAR_FIELD:
      if (pile) sweep_ = pile->RemoveAll();
      for (const auto& panel : panels) {
        if (panel && panel->sign == PlayerInfoView::Sign::Pass) {
          panel->SetSign(PlayerInfoView::Sign::None);
        }
      }
      break;
    default:
      break;
  }
  ShowFieldStatus(id);
  if (!IsQuietEvent(id)) Banner(id);
}

void GameControl::ShowFieldStatus(EventId id) {
  if (!fieldStatus) return;
  // A cleared field and a new round drop the marks the engine no longer holds.
  if (id == EventId::CLEAR_FIELD || id == EventId::INIT_ROUND || id == EventId::END_ROUND) {
    fieldStatus->Clear();
    fieldStatus->ChangeBgColor(game_->isKakumei());
  }
  fieldStatus->OnLoad(*game_);
}

void GameControl::Banner(EventId id) {
  if (!popup) return;
  try {
    if (id == EventId::START_ROUND && game_->roundCount > 1) {
      popup->AddStartRound(game_->roundCount);
    } else {
      popup->Add(id, game_->isKakumei());
    }
    Log("banner " + DfGame::EventName(id));
  } catch (const std::invalid_argument&) {
    // An event without a banner of its own.
  }
}

void GameControl::onFinish(DfPlayer& player) {
  Log("finish seat " + std::to_string(player.id) + " " + RankName(player.rank));
  PlayerInfoView& panel = PanelOf(player);
  // The cards left in the hand go out of play.
  std::vector<CardSprite*> left;
  for (const auto& sprite : panel.tefuda->cards()) {
    if (sprite) left.push_back(sprite.get());
  }
  panel.tefuda->Clear();
  float delay = 0;
  for (CardSprite* sp : left) {
    sp->SetReverse(false);
    pile->Remove(*sp, delay, false);
    delay += 0.03f;
  }
  panel.SetRank(player.rank, game_->getRankZenkai(&player));
  if (popup) popup->AddFinishPlayer(player, std::to_string(player.id));
}

void GameControl::DealToPanels() {
  std::vector<const DfPlayer*> seats;
  std::vector<PlayerInfoView*> views;
  for (const auto& player : game_->players) {
    seats.push_back(player.get());
    views.push_back(&PanelOf(*player));
  }
  for (PlayerInfoView* view : views) view->tefuda->Clear();
  pile->Deal(false, seats, views, game_->cardsBlind);
}

void GameControl::ClearTable() {
  if (pile) sweep_ = pile->RemoveAll();
  for (const auto& panel : panels) {
    if (!panel) continue;
    for (const auto& sprite : panel->tefuda->cards()) {
      if (sprite) engine::Object::Destroy(&sprite->object());
    }
    panel->tefuda->Clear();
    panel->SetSign(PlayerInfoView::Sign::None);
    panel->SetCursor(false);
  }
}

void GameControl::LayMeld() {
  const DfMeld* meld = game_->MeldLast();
  DfPlayer* player = game_->playerCurrent;
  if (!meld || !player) return;
  PlayerInfoView& panel = PanelOf(*player);
  std::vector<CardSprite*> sprites = panel.tefuda->Remove(*meld);
  for (CardSprite* sp : sprites) sp->SetReverse(false);
  pile->Add(meld, sprites, false);
  panel.SetSign(PlayerInfoView::Sign::None);
}

void GameControl::MoveCards(DfPlayer& from, DfPlayer& to, const DfGame::CardList& cards) {
  PlayerInfoView& source = PanelOf(from);
  PlayerInfoView& target = PanelOf(to);
  std::vector<CardSprite*> sprites = source.tefuda->GetCards(cards);
  std::erase_if(source.tefuda->cards(), [&sprites](const engine::Ref<CardSprite>& c) {
    return std::find(sprites.begin(), sprites.end(), c.get()) != sprites.end();
  });
  for (CardSprite* sp : sprites) {
    sp->object().SetParent(&target.tefuda->object());
    sp->SetReverse(!target.IsOpenTefuda());
    target.tefuda->cards().push_back(sp);
  }
  if (target.isUser) target.tefuda->Sort();
  source.tefuda->ResetPosition();
  target.tefuda->ResetPosition();
}

void GameControl::DiscardCards(DfPlayer& player, const DfGame::CardList& cards) {
  PlayerInfoView& panel = PanelOf(player);
  std::vector<CardSprite*> sprites = panel.tefuda->GetCards(cards);
  std::erase_if(panel.tefuda->cards(), [&sprites](const engine::Ref<CardSprite>& c) {
    return std::find(sprites.begin(), sprites.end(), c.get()) != sprites.end();
  });
  float delay = 0;
  for (CardSprite* sp : sprites) {
    sp->SetReverse(false);
    pile->Remove(*sp, delay, delay == 0);
    delay += 0.05f;
  }
  panel.tefuda->ResetPosition();
}

void GameControl::OnSwap(DfPlayer& player1, DfPlayer& player2, const DfGame::CardList& cards1,
                         const DfGame::CardList& cards2) {
  Log("swap seat " + std::to_string(player1.id) + " " + std::to_string(cards1.size()) + " seat " +
      std::to_string(player2.id) + " " + std::to_string(cards2.size()));
  MoveCards(player1, player2, cards1);
  MoveCards(player2, player1, cards2);
}

void GameControl::OnWatashi(DfPlayer& playerFrom, DfPlayer& playerTo,
                            const DfGame::CardList& cards) {
  Log("watashi seat " + std::to_string(playerFrom.id) + " to " + std::to_string(playerTo.id) + " " +
      std::to_string(cards.size()));
  MoveCards(playerFrom, playerTo, cards);
}

void GameControl::OnSute(DfPlayer& player, const DfGame::CardList& cards) {
  Log("sute seat " + std::to_string(player.id) + " " + std::to_string(cards.size()));
  DiscardCards(player, cards);
}

void GameControl::OnBomber(const std::vector<DfCard::Number>& numbers,
                           const DfGame::BomberTable& dic) {
  Log("bomber numbers " + std::to_string(numbers.size()));
  for (const auto& [player, cards] : dic) DiscardCards(*player, cards);
}

// ---- decisions ----

bool GameControl::Decided() {
  if (engine::Time::time() >= decideAt_) return true;
  thinking_ = true;
  return false;
}

DfAI& GameControl::AiOf(DfPlayer& player) {
  DfAI& ai = ai_[static_cast<std::size_t>(player.id)];
  if (ai.daifugo != game_ || ai.player != &player) {
    ai.Reset(game_, &player, DfAI::TypeOfRule(settings_.rule.ai));
  }
  return ai;
}

DfGame::Action GameControl::getAction(int actionId, DfPlayer& player, DfMeld& meld,
                                      bool& doKakumei) {
  if (online_) {
    const DfGame::Action action = online_->getAction(actionId, player, meld, doKakumei);
    thinking_ = thinking_ || action == DfGame::Action::THINKING;
    return action;
  }
  if (!Decided()) return DfGame::Action::THINKING;
  const DfMeld* chosen = nullptr;
  const DfGame::Action action = AiOf(player).getAction(chosen);
  doKakumei = true;
  if (action == DfGame::Action::MELD && chosen != nullptr) {
    game_->AnswerOwnMeld(chosen);
    Log("seat " + std::to_string(player.id) + " MELD " + chosen->ToString());
    return action;
  }
  Log("seat " + std::to_string(player.id) + " PASS");
  return DfGame::Action::PASS;
}

std::optional<DfGame::CardList> GameControl::getCards(int actionId, DfPlayer& player, int num,
                                                      DfGame::GetCardsType type) {
  if (online_) {
    std::optional<DfGame::CardList> cards = online_->getCards(actionId, player, num, type);
    thinking_ = thinking_ || !cards;
    return cards;
  }
  return AiOf(player).getCards(num, type);
}

int32_t GameControl::getRandomSeed() {
  if (online_) return online_->getRandomSeed();
  return static_cast<int32_t>(NextSeed(seedState_));
}

// ---- the panels ----

PlayerInfoView& GameControl::PanelOf(const DfPlayer& player) const {
  return *panels.at(PanelIndexOf(player)).get();
}

std::size_t GameControl::PanelIndexOf(const DfPlayer& player) const {
  return static_cast<std::size_t>(online_ ? online_->ScreenIndex(player) : player.id);
}

void GameControl::ChangeUserView(PlayerInfoView&) {
  // Practice tables show the user's own seat at the bottom.
}

void GameControl::DispScores(bool disp) {
  for (const auto& panel : panels) {
    if (panel) panel->DispScore(disp);
  }
}

}  // namespace daifugo
