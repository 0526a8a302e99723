/*
 * Runs the window between two rounds. Open creates it and hands it the finished game; Start then
 * stores the round, fills the rows, draws the cards from them and subscribes to later records,
 * each of which replaces the rows and redraws. Update counts the timer down and at zero takes the
 * same path as the Next button, which destroys the window. The callbacks wired in Build hold a Ref
 * instead of a bare pointer, so a late click or movie result finds nothing once the window is
 * gone.
 */
#include "table/RoundResult.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <utility>

#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextureWidget.h"
#include "foundation/TextFormat.h"
#include "foundation/ui/CreateTemplate.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/ModalFrame.h"
#include "foundation/ui/ScreenFitters.h"
#include "foundation/ui/TemplateCache.h"
#include "foundation/ui/UiArt.h"
#include "foundation/ui/UiBuild.h"
#include "services/Ads.h"
#include "services/GameServer.h"
#include "services/OnlinePlay.h"
#include "services/Records.h"
#include "services/RoomMember.h"
#include "services/Services.h"
#include "services/Social.h"
#include "table/TableTemplates.h"

namespace daifugo {
namespace {

using Row = services::RoundRecord::Player;

constexpr float kRowTop = 300;
constexpr float kRowStep = 118;
constexpr float kLifeScale = 0.7f;

services::OnlinePlay& Online() {
  return services::Services::Online();
}

// The scene's dialog when one was made; none otherwise (closing it must not make one).
Dialog* SceneDialog() {
  TemplateCache* cache = TemplateCache::OfScene();
  return cache && cache->Exists<Dialog>() ? cache->Get<Dialog>() : nullptr;
}

Dialog* MakeSceneDialog() {
  TemplateCache* cache = TemplateCache::OfScene();
  return cache ? cache->Get<Dialog>() : nullptr;
}

void SetActive(const engine::Ref<engine::Object>& ref, bool active) {
  if (engine::Object* o = ref.get()) o->SetActive(active);
}

// The picture of a roster member as the seat panels show it (none: the default picture); no
// answer for somebody not on the roster, whose picture comes from the game server.
std::optional<std::shared_ptr<engine::Texture>> MemberIcon(std::int32_t uniqueId) {
  // A member without a picture gives a filled optional holding a null pointer, which DrawCards
  // tells apart from nullopt and replaces with the default picture.
  for (services::RoomMember* member : Online().Players()) {
    if (member && member->uniqueId() == uniqueId) return member->icon();
  }
  return std::nullopt;
}

}  // namespace

RoundResult* RoundResult::Open(const DfGame& game) {
  TableTemplates::EnsureRegistered();
  RoundResult* window = CreateTemplate::Create<RoundResult>(kTemplate);
  // Only the address is kept, so the game must outlive the window's use of it, and it must be set
  // before Start runs.
  if (window) window->game_ = &game;
  return window;
}

std::string RoundResult::FormatTimer(double seconds) {
  // Rounding down shows 9.98 as "09", so the full "10" is seen only until the first time step;
  // negative values become "00".
  const int whole = std::max(0, static_cast<int>(std::floor(seconds)));
  char text[16];
  std::snprintf(text, sizeof text, "%02d", whole);
  return text;
}

std::string RoundResult::BonusNotice(int points) {
  return TextFormat::Fill(kBonusNotice, {std::to_string(points)});
}

void RoundResult::Start() {
  services::Services::Ad().SetVisible(true);
  services::Services::Ad().ReloadIf();
  if (Dialog* dialog = SceneDialog()) dialog->Close(nullptr, true);
  SetActive(buttonNext, true);
  // Record must come before the drawing and the bonus notice, since it fills rows_, which
  // DrawCards and OwnRow read.
  const services::RoundRecord* record = Record();
  Online().FinishRound();
  if (Online().IsZenkoku()) Online().SetBlockNewPlayer(false);
  DrawCards();
  playDataHandle_ = Online().onUpdatePlayData() +=
      [this](const services::RoundRecord& r) { OnUpdatePlayData(r); };
  subscribed_ = true;
  SetActive(timerRoot, true);
  timer = timerStart;
  countdownFrame_ = engine::Time::frameCount();
  if (engine::ui::Label* label = timerLabel.get()) label->SetText(FormatTimer(timer));
  SetActive(lifeRoot, true);
  ShowBonusNotice();
  // A spectator sees the cards and the countdown, but this window reports no ranking or friend
  // score for him.
  if (Online().IsAudience()) return;
  if (Online().IsZenkoku() && OwnRow() != nullptr) ReportRanking();
  if (record) services::Services::Friends().UpdateFriendScore(*record);
}

const services::RoundRecord* RoundResult::Record() {
  services::Records& records = services::Services::Record();
  // Read before FinishPlayData, which hands the current record over; without this flag
  // rounds.back() could be taken from an earlier round.
  const bool kept = records.PlayDataCurrent() != nullptr;
  if (game_) records.FinishPlayData(*game_);
  // Finishing hands the current record over to the match's rounds, where it is the newest.
  const std::vector<const services::RoundRecord*> rounds = records.PlayDatas();
  const services::RoundRecord* record = kept && !rounds.empty() ? rounds.back() : nullptr;
  if (!record) {
    RowsFromGame();
    return nullptr;
  }
  rows_ = record->players();
  Online().UpdatePoint(*record);
  if (Online().IsMasterClient()) Online().UpdateScore(*record);
  return record;
}

void RoundResult::RowsFromGame() {
  rows_.clear();
  if (!game_) return;
  const std::vector<services::RoomMember*> members = Online().Players();
  for (const auto& entry : game_->playersRank) {
    const auto& seat = entry.second;
    Row row;
    row.rank = entry.first;
    // A seat no roster member answers to still gets a row, carrying just its rank.
    auto member = std::find_if(members.begin(), members.end(), [&seat](services::RoomMember* m) {
      return m && seat && m->dfId() == seat->id;
    });
    if (member != members.end()) {
      row.uniqueId = (*member)->uniqueId();
      row.name = (*member)->name();
      row.pointOfGame = (*member)->point();
    }
    rows_.push_back(std::move(row));
  }
}

void RoundResult::DrawCards() {
  const int playerNum = game_ ? game_->rule.playerNum : static_cast<int>(rows_.size());
  for (std::size_t i = 0; i < playerViews.size(); ++i) {
    PlayerViewResult* view = playerViews[i].get();
    if (!view) continue;
    // Filled while hidden, so that a member's own picture is shown without being fetched.
    view->object().SetActive(false);
    // Views beyond the number of rows stay hidden: with 3 rows, views 3 and 4 are switched off and
    // skipped.
    if (i >= rows_.size()) continue;
    try {
      view->SetPlayerInfo(rows_[i], playerNum);
    } catch (const std::invalid_argument&) {
      continue;  // a seat without a rank has no card
    }
    if (std::optional<std::shared_ptr<engine::Texture>> picture = MemberIcon(rows_[i].uniqueId)) {
      // A load started for this card could otherwise finish later and overwrite the roster
      // picture.
      view->CancelLoadIcon();
      if (!*picture) *picture = UiArt::Icon("icon_default");
      if (engine::ui::TextureWidget* icon = view->icon.get()) icon->SetTexture(std::move(*picture));
    }
    view->object().SetActive(true);
  }
}

// Swaps in the rows and redraws, nothing more: the bonus notice and the reports belong to Start.
void RoundResult::OnUpdatePlayData(const services::RoundRecord& record) {
  rows_ = record.players();
  DrawCards();
}

// The pointer leads into rows_ and is void once the rows are replaced; null means no row carries
// the user's id.
const Row* RoundResult::OwnRow() const {
  const std::int32_t own = Online().GetUniqueId();
  auto it =
      std::find_if(rows_.begin(), rows_.end(), [own](const Row& r) { return r.uniqueId == own; });
  return it == rows_.end() ? nullptr : &*it;
}

void RoundResult::ShowBonusNotice() {
  const Row* own = OwnRow();
  // Leaving here keeps the flag as it is, so a round without a bonus does not use up the one
  // showing.
  if (dispDialogBonus_.GetValue() || !own || own->pointOfBonus <= 0) return;
  if (Dialog* dialog = MakeSceneDialog()) dialog->Open(BonusNotice(own->pointOfBonus), false);
  dispDialogBonus_.SetValue(true);
}

void RoundResult::ReportRanking() {
  const Row* own = OwnRow();
  const std::optional<services::RoomSummary> room = Online().RoomInfo();
  if (!own || !room) return;
  const std::string ruleString = room->ruleString;
  const std::int32_t points = own->pointOfRound;
  // The callback captures copies and not this, so it still works if the window is destroyed before
  // it runs.
  services::Services::Record().ReportScore(ruleString, points, [ruleString, points] {
    services::Records& records = services::Services::Record();
    for (const services::RankingMaster& master : records.Masters()) {
      // An open ranking without a rule takes a score from any rule; one with a rule needs the
      // identical string.
      if (master.isOpen && (!master.hasRule() || master.ruleString == ruleString)) {
        records.AddReportResult(master.rankingId, points);
      }
    }
  });
}

void RoundResult::Update() {
  const engine::Object* root = timerRoot.get();
  if (!root || !root->activeSelf() || timer == 0) return;
  // The frame the countdown starts in shows the full count.
  if (engine::Time::frameCount() == countdownFrame_) return;
  timer -= engine::Time::deltaTime();
  if (timer <= 0) {
    // Pinned to exactly 0, the stop value tested above, so OnButtonNext is not called again in a
    // later frame. With 0.01 left and a step of 0.016 the timer would otherwise stand at -0.006.
    timer = 0;
    OnButtonNext();
  }
  if (engine::ui::Label* label = timerLabel.get()) label->SetText(FormatTimer(timer));
}

void RoundResult::OnButtonNext() {
  services::Services::Server().UpdateLife();
  // Closes an exit question that is still open when the countdown runs out.
  if (Dialog* dialog = SceneDialog()) dialog->Close(nullptr, true);
  engine::Object::Destroy(&object());
}

void RoundResult::OnMovieResult(bool completed) {
  if (!completed) return;
  SetActive(buttonNext, false);
  SetActive(buttonResume, true);
}

void RoundResult::OnButtonExit() {
  Dialog* dialog = MakeSceneDialog();
  if (!dialog) return;
  engine::Ref<RoundResult> self(this);
  // The dialog is shared by the scene, so handlers left from an earlier question must go, or this
  // Yes would run them too.
  dialog->onButtonYes.Clear();
  dialog->onButtonNo.Clear();
  dialog->Open(std::string(kExitQuestion), true).onButtonYes += [self] {
    RoundResult* window = self.get();
    if (!window) return;
    // Both steps stop Update, so the countdown cannot reach OnButtonNext while the game result is
    // on its way.
    window->timer = 0;
    SetActive(window->timerRoot, false);
    Online().GoToGameResult();
  };
}

void RoundResult::GoToGameResult() {
  Online().GoToGameResult();
}

void RoundResult::OnDestroy() {
  // Start may never have run, in which case there is no handle to remove.
  if (subscribed_) Online().onUpdatePlayData().Remove(playDataHandle_);
  subscribed_ = false;
}

void RoundResult::Build(engine::Object& root) {
  using namespace uibuild;
  auto* window = root.AddComponent<RoundResult>();
  engine::Ref<RoundResult> self(window);
  // Under the scene's message box (depth 100), which asks its questions over the window.
  ModalFrame frame =
      ModalFrame::Build(root, {.depth = 95, .dimAlpha = 0.55f, .width = 620, .height = 900});
  ScreenFitters::FillScreen(*frame.bg);
  engine::Object& w = *frame.window;
  engine::ui::Label* title = LabelChild(w, "Title", "RESULT", 40, 400, 56, 8, 0, 390);
  title->SetColor(kTextDark);
  // Cards go down from 300 in steps of 118, so the fifth stands at -172.
  for (int i = 0; i < kMaxPlayers; ++i) {
    engine::Object* row = Child(w, "Player" + std::to_string(i), 0, kRowTop - kRowStep * i);
    PlayerViewResult::Build(*row);
    window->playerViews.push_back(row->GetComponent<PlayerViewResult>());
  }
  engine::Object* timerRoot = Child(w, "Timer", 180, -340);
  engine::ui::Label* timerLabel = LabelChild(*timerRoot, "TimerLabel", "10", 44, 90, 56, 8);
  timerLabel->SetColor({0.85f, 0.35f, 0.1f, 1});
  window->timerLabel = timerLabel;
  window->timerRoot = timerRoot;
  // Hidden until Start shows it; Update also does nothing while it is inactive.
  timerRoot->SetActive(false);
  engine::Object* lifeRoot = Child(w, "Life", -215, -340);
  lifeRoot->SetLocalScale({kLifeScale, kLifeScale, 1});
  services::Services::Server().BuildLifeView(*lifeRoot);
  window->lifeRoot = lifeRoot;
  lifeRoot->SetActive(false);
  const auto next = [self] {
    if (RoundResult* r = self.get()) r->OnButtonNext();
  };
  auto* nextButton =
      ButtonChild(w, "ButtonNext", "button_orange", "次へ", 200, 80, 8, 0, -340, next);
  window->buttonNext = &nextButton->object();
  nextButton->object().SetActive(false);
  // Sits exactly where Next does and shares its action; OnMovieResult shows one and hides the
  // other.
  auto* resume = ButtonChild(w, "ButtonResume", "button_orange", "再開", 200, 80, 8, 0, -340, next);
  window->buttonResume = &resume->object();
  resume->object().SetActive(false);
  ButtonChild(w, "ButtonExit", "button_gray", "退出する", 160, 64, 8, 0, -420, [self] {
    if (RoundResult* r = self.get()) r->OnButtonExit();
  });
  auto* movie = ButtonChild(w, "ButtonMovie", "button_green", "動画でハート回復", 200, 56, 8, 200,
                            -420, [] {});
  services::Services::Ad().AttachMovieButton(movie->object(), [self](bool completed) {
    if (RoundResult* r = self.get()) r->OnMovieResult(completed);
  });
}

}  // namespace daifugo
