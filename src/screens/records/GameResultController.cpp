/*
 * Drives the result screens after a game: Start copies the match data out of HistoryManager, opens
 * the first window and starts ServerWork, which deals with the ads, the nationwide scores and the
 * game report. Three windows follow one another, each Open method hiding the ones it can be
 * reached from, and all share one tips line. The two scroll lists are given only a count; their
 * rows are filled by index through OnSetPlayer and OnSetRound, which read players and rounds.
 * RegisterTemplates has to run before the lists need their rows, and BuildScene wires the parts
 * together.
 */
#include "screens/records/GameResultController.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/Object.h"
#include "engine/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "foundation/ui/CreateTemplate.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/DialogConnecting.h"
#include "foundation/ui/SceneRoot.h"
#include "foundation/ui/ScreenFitters.h"
#include "foundation/ui/ScrollList.h"
#include "foundation/ui/TemplateCache.h"
#include "foundation/ui/UiBuild.h"
#include "records/ConnectorGetRankingResult.h"
#include "records/HistoryManager.h"
#include "records/RankingManager.h"
#include "screens/records/PlayDataView.h"
#include "screens/records/PlayerViewGameResult.h"
#include "screens/records/RankingViewGameResult.h"
#include "screens/records/WindowPlayDataDetail.h"
#include "screens/records/WindowPlayerBlock.h"
#include "screens/records/WindowPlayerDitail.h"
#include "server/BugReporter.h"
#include "server/TemporaryData.h"
#include "services/Ads.h"
#include "services/OnlinePlay.h"
#include "services/Screens.h"
#include "services/Services.h"
#include "social/BlockListManager.h"
#include "social/FriendsManager.h"
#include "social/RequestFriend.h"

namespace daifugo {
namespace {

constexpr const char* kHistoryRow = "GameResultHistoryRow";
// The in-house banner at the bottom: the 320 x 50 shape across the design's width.
constexpr float kPromoBannerHeight = 100;
// The tips between the lists and the buttons, before the scene is fitted between the banners.
constexpr float kTipsY = -420;

void SetTips(GameResultController& ctl, std::string_view text) {
  if (engine::ui::Label* label = ctl.tips.get()) label->SetText(std::string(text));
}

}  // namespace

// players and rounds have to be filled before a window opens, because OpenPlayers and OpenHistory
// size their lists from them. ServerWork comes last and is not waited for, so the first window is
// already chosen while the requests run.
void GameResultController::Start() {
  HistoryManager& history = *HistoryManager::instance();
  const services::OnlinePlay& online = services::Services::Online();
  players = GameResultPlayers::Create(
      history, online.IsStandalone(), online.IsFriends(),
      [](const std::string& log) { BugReporter::instance().AddLog(log); });
  // A copy is sorted, so the manager's own order stays as it was. Rounds 1, 2, 3 become 3, 2, 1.
  rounds = history.playDatas;
  std::stable_sort(rounds.begin(), rounds.end(),
                   [](const PlayData& a, const PlayData& b) { return a.round > b.round; });
  if (services::Services::Online().IsZenkoku())
    OpenZenkoku();
  else
    OpenPlayers();
  ServerWork();
}

engine::Task GameResultController::ServerWork() {
  engine::NextFrame frame;
  // Start calls this method directly; the wait moves the overlay, the ads and the requests into
  // the next frame.
  co_await frame;
  DialogConnecting* connecting = cache.get() ? cache->Get<DialogConnecting>() : nullptr;
  if (connecting != nullptr) connecting->Open();
  services::Services::Ad().SetVisible(true);
  services::Services::Ad().CreateBannerKestrel();
  if (services::Services::Online().IsZenkoku()) {
    std::vector<std::string> ids;
    for (const RankingReportResult& r : HistoryManager::instance()->rankingReportResults)
      ids.push_back(r.rankingId);
    auto* request = object().AddComponent<ConnectorGetRankingResult>();
    engine::Ref<GameResultController> self(this);
    auto onScores = [self](const std::vector<RankingScoreData>& scores) {
      if (self) self->CreateViews(scores);
    };
    engine::Task asking = request->Connect(std::move(ids), onScores);
    co_await asking;
    engine::Object::Destroy(request);
  }
  // The overlay opened above stays up through both the scores and this report, and is closed only
  // after the two are done.
  co_await HistoryManager::instance()->SendGameReport();
  if (connecting != nullptr) co_await connecting->CloseTask();
}

// windowHistory needs no hiding here: BuildScene leaves it inactive, and the ways to this method
// are Start and the back button of the players window.
void GameResultController::OpenZenkoku() {
  if (engine::Object* w = windowPlayers.get()) w->SetActive(false);
  if (engine::Object* w = windowZenkoku.get()) w->SetActive(true);
  SetTips(*this, kTipsZenkoku);
}

// Builds rows without clearing earlier ones, so a second call would lay its rows over the first.
void GameResultController::CreateViews(const std::vector<RankingScoreData>& scores) {
  engine::Object* grid = zenkokuGrid.get();
  if (grid == nullptr) return;
  std::vector<RankingScoreData> sorted = scores;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const RankingScoreData& a, const RankingScoreData& b) {
                     // Ranking ids are text, so they compare character by character: "9" comes
                     // ahead of "12".
                     return a.rankingId > b.rankingId;
                   });
  const HistoryManager& history = *HistoryManager::instance();
  const RankingManager* rankings = RankingManager::instance();
  int count = 0;
  for (const RankingScoreData& score : sorted) {
    // Both lookups run to the end of their lists, so with duplicate ids the last matching entry is
    // used.
    const RankingMasterData* master = nullptr;
    if (rankings != nullptr)
      for (const RankingMasterData& m : rankings->masters)
        if (m.rankingId == score.rankingId) master = &m;
    const RankingReportResult* report = nullptr;
    for (const RankingReportResult& r : history.rankingReportResults)
      if (r.rankingId == score.rankingId) report = &r;
    // A score lacking either partner is skipped before count moves, so the rows leave no gap: if
    // the second of three scores is skipped, the other two are named 0000 and 0001 and sit at 0
    // and -120.
    if (master == nullptr || report == nullptr) continue;
    char name[16];
    std::snprintf(name, sizeof name, "%04d", count);
    RankingViewGameResult* row =
        RankingViewGameResult::Build(*grid, name, -120 * static_cast<float>(count));
    row->SetRanking(*master, score.rank, score.score, report->point);
    ++count;
  }
}

// Reached from Start, from the nationwide window and from the history window, so both neighbours
// are hidden.
void GameResultController::OpenPlayers() {
  if (engine::Object* w = windowZenkoku.get()) w->SetActive(false);
  if (engine::Object* w = windowHistory.get()) w->SetActive(false);
  SetTips(*this, kTipsPlayers);
  if (engine::Object* w = windowPlayers.get()) w->SetActive(true);
  // Only a nationwide game has a window before this one.
  const bool nationwide = services::Services::Online().IsZenkoku();
  if (engine::Object* b = buttonPlayersBack.get()) b->SetActive(nationwide);
  // With the back button hidden, the next button moves from x 130 to the middle. Setting x to a
  // fixed value, rather than shifting it, makes repeated openings harmless.
  if (engine::Object* b = buttonPlayersNext.get(); b && !nationwide) {
    const engine::Vec3 at = b->localPosition();
    b->SetLocalPosition({0, at.y, at.z});
  }
  if (ScrollList* list = playersList.get()) {
    list->ResetPosition();
    list->UpdateRuleViews(static_cast<int>(players.size()));
  }
}

void GameResultController::OpenHistory() {
  SetTips(*this, kTipsHistory);
  if (engine::Object* w = windowPlayers.get()) w->SetActive(false);
  if (engine::Object* w = windowHistory.get()) w->SetActive(true);
  if (ScrollList* list = historyList.get()) {
    list->ResetPosition();
    list->UpdateRuleViews(static_cast<int>(rounds.size()));
  }
}

// The row's enableFriend flag decides which of the pop-up's two forms is opened.
void GameResultController::OpenPlayerDetail(PlayerViewGameResult& view) {
  auto* popup = CreateTemplate::Create<WindowPlayerDitail>(WindowPlayerDitail::kTemplate);
  if (popup == nullptr) return;
  if (view.enableFriend) {
    popup->Open(view);
  } else {
    popup->OpenBlock(view);
  }
}

void GameResultController::OpenBlockReason(PlayerViewGameResult& view) {
  if (auto* popup = CreateTemplate::Create<WindowPlayerBlock>(WindowPlayerBlock::kTemplate)) {
    popup->Open(view);
  }
}

// The overlay opens here and is closed by the answer, which may come after the scene has gone. The
// controller and the row are therefore held by Ref: without the controller the answer is dropped,
// without the row the message still appears.
void GameResultController::SendFriend(PlayerViewGameResult& view) {
  TemplateCache* templates = cache.get();
  if (templates == nullptr) return;
  if (DialogConnecting* overlay = templates->Get<DialogConnecting>()) overlay->Open();
  engine::Ref<GameResultController> self(this);
  engine::Ref<PlayerViewGameResult> row(&view);
  FriendsManager::instance()->Request(
      view.uniqueId(), 0, 0, [self, row](FriendsManager::Result result) {
        GameResultController* c = self.get();
        TemplateCache* t = c != nullptr ? c->cache.get() : nullptr;
        if (t == nullptr) return;
        if (DialogConnecting* overlay = t->Get<DialogConnecting>()) overlay->Close(nullptr, true);
        if (PlayerViewGameResult* r = row.get()) r->UpdateRelation();
        const std::string text =
            RequestFriend::GetMessageOfResult(result, *FriendsManager::instance());
        if (Dialog* dialog = t->Get<Dialog>()) dialog->Open(text, false, true);
      });
}

// The overlay and the message box are handed to the manager rather than opened here, and the row
// is refreshed only when the block succeeded; SendFriend refreshes it on any result.
void GameResultController::SendBlock(PlayerViewGameResult& view,
                                     ConnectorExecBlack::Reason reason) {
  TemplateCache* templates = cache.get();
  if (templates == nullptr) return;
  engine::Ref<PlayerViewGameResult> row(&view);
  BlockListManager::instance()->Add(
      view.uniqueId(), reason, HistoryManager::instance()->gameId,
      [row](bool ok) {
        if (PlayerViewGameResult* r = row.get(); r != nullptr && ok) r->UpdateRelation();
      },
      templates->Get<DialogConnecting>(), templates->Get<Dialog>());
}

WindowPlayDataDetail* GameResultController::OpenPlayDataDetail(const PlayData& playData) {
  engine::Object* uiRoot = engine::Object::FindWithTag("UIRoot");
  if (uiRoot == nullptr) return nullptr;
  WindowPlayDataDetail* window = WindowPlayDataDetail::Create(*uiRoot);
  window->Open(playData);
  return window;
}

void GameResultController::GoToTitle() {
  services::Services::Screen().LoadLevel("Title", false, false);
  // A client that knows the source version starts its next game's round count afresh.
  if (TemporaryData::Instance().sourceVer > 0) services::Services::Online().ResetRoundCountNow();
}

// The list may pass an index with no player behind it: with 4 players, index 4 hides its row. A
// valid index switches the row on again, so a row hidden earlier can be reused.
void GameResultController::OnSetPlayer(engine::Object& row, int index) {
  if (index < 0 || index >= static_cast<int>(players.size())) {
    row.SetActive(false);
    return;
  }
  row.SetActive(true);
  if (auto* view = row.GetComponent<PlayerViewGameResult>()) {
    view->SetPlayer(players[index], !services::Services::Online().IsZenkoku());
  }
}

void GameResultController::OnSetRound(engine::Object& row, int index) {
  if (index < 0 || index >= static_cast<int>(rounds.size())) {
    row.SetActive(false);
    return;
  }
  row.SetActive(true);
  if (auto* view = row.GetComponent<PlayDataView>()) view->SetPlayData(rounds[index]);
  if (engine::Object* o = row.FindChild("ButtonDetail"))
    if (auto* button = o->GetComponent<engine::ui::Button>()) {
      // The same row can be filled again and again, so the old handler goes first; otherwise one
      // press would open a pop-up for each round the row has shown.
      button->onClick.Clear();
      // The handler keeps the index, not the round, and tests it again at the press in case rounds
      // has become shorter.
      button->onClick += [this, index] {
        if (index < static_cast<int>(rounds.size())) OpenPlayDataDetail(rounds[index]);
      };
    }
}

// The Exists tests pass over templates registered earlier, so entering the scene again does not
// register them twice.
void GameResultController::RegisterTemplates() {
  PlayerViewGameResult::RegisterTemplate();
  if (!engine::Templates::Exists(WindowPlayerDitail::kTemplate)) {
    engine::Templates::Register(WindowPlayerDitail::kTemplate, &WindowPlayerDitail::Build);
  }
  if (!engine::Templates::Exists(WindowPlayerBlock::kTemplate)) {
    engine::Templates::Register(WindowPlayerBlock::kTemplate, &WindowPlayerBlock::Build);
  }
  if (!engine::Templates::Exists(kHistoryRow)) {
    engine::Templates::Register(kHistoryRow, &PlayDataView::Build);
  }
}

void GameResultController::BuildScene() {
  using namespace uibuild;
  engine::Object* uiRoot = &SceneRoot::BuildUi();
  auto* ctl = &SceneRoot::BuildController<GameResultController>("GameResultController");
  ctl->cache = ctl->object().AddComponent<TemplateCache>();
  engine::ui::Sprite* background = SpriteChild(*uiRoot, "Background", "ui", "white", 640, 1136, 0);
  background->SetColor(engine::Color::FromBytes(38, 50, 64));
  ScreenFitters::SceneTitle(*uiRoot, 0, 530, 1);

  ctl->tips = LabelChild(*uiRoot, "Tips", "", 22, 600, 40, 1, 0, kTipsY);

  engine::Object* zenkoku = Child(*uiRoot, "WindowZenkoku");
  LabelChild(*zenkoku, "Title", "全国ランキング", 40, 500, 60, 1, 0, 470);
  ctl->zenkokuGrid = Child(*zenkoku, "Grid", 0, 360);
  ButtonChild(*zenkoku, "ButtonNext", "button_orange", "次へ", 220, 80, 2, 0, -490,
              [ctl] { ctl->OpenPlayers(); });
  ctl->windowZenkoku = zenkoku;
  zenkoku->SetActive(false);

  engine::Object* players = Child(*uiRoot, "WindowPlayers");
  LabelChild(*players, "Title", "対戦結果", 40, 500, 60, 1, 0, 470);
  ScrollList& playerList = ScrollList::Build(*Child(*players, "List", 0, 360),
                                             PlayerViewGameResult::kTemplate, 9, 620, 760, 100);
  playerList.onSetView += [ctl](engine::Object& row, int i) { ctl->OnSetPlayer(row, i); };
  ctl->playersList = &playerList;
  ctl->buttonPlayersBack =
      &ButtonChild(*players, "ButtonBack", "button_gray", "戻る", 220, 80, 2, -130, -490, [ctl] {
         ctl->OpenZenkoku();
       })->object();
  ctl->buttonPlayersNext =
      &ButtonChild(*players, "ButtonNext", "button_orange", "次へ", 220, 80, 2, 130, -490, [ctl] {
         ctl->OpenHistory();
       })->object();
  ctl->windowPlayers = players;

  engine::Object* history = Child(*uiRoot, "WindowHistory");
  LabelChild(*history, "Title", "対戦履歴", 40, 500, 60, 1, 0, 470);
  ScrollList& roundList =
      ScrollList::Build(*Child(*history, "List", 0, 360), kHistoryRow, 9, 620, 760, 100);
  roundList.onSetView += [ctl](engine::Object& row, int i) { ctl->OnSetRound(row, i); };
  ctl->historyList = &roundList;
  ButtonChild(*history, "ButtonBack", "button_gray", "戻る", 220, 80, 2, -130, -490,
              [ctl] { ctl->OpenPlayers(); });
  ButtonChild(*history, "ButtonTitle", "button_blue", "タイトルへ", 220, 80, 2, 130, -490,
              [ctl] { ctl->GoToTitle(); });
  ctl->windowHistory = history;
  history->SetActive(false);
  ScreenFitters::FitBelowBanner(*uiRoot, &background->object(), ScreenFitters::kDesignHeight,
                                kPromoBannerHeight);
  ScreenFitters::FitRoot(*uiRoot);
  // kTipsY counts from the middle of the screen and the anchor's offset from the bottom edge,
  // hence the added half of the design height: with a height of 1136, as the background has, -420
  // + 568 gives 148 before fitting. FittedY takes the same banner height as FitBelowBanner above;
  // the two must stay equal, or the tips part from the rest of the layout.
  ScreenFitters::AnchorTo(
      ctl->tips->object(), engine::ui::Anchor::Side::Bottom,
      {0, ScreenFitters::FittedY(kTipsY, kPromoBannerHeight) + ScreenFitters::kDesignHeight / 2});
}

}  // namespace daifugo
