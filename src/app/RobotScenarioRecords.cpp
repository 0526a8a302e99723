// The robot's visits of the records scenes: the game result with its windows and pop-ups, and
// the ranking screen.
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "app/RobotScenario.h"
#include "app/RobotSight.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiTestDriver.h"
#include "foundation/ui/DropDownView.h"
#include "foundation/ui/ScrollList.h"
#include "screens/records/GameResultController.h"
#include "screens/records/PlayerViewGameResult.h"
#include "screens/records/WindowPlayerDitail.h"
#include "screens/records/WindowRanking.h"

namespace daifugo::app {
namespace {

constexpr const char* kZenkoku = "UIRoot/WindowZenkoku";
constexpr const char* kPlayers = "UIRoot/WindowPlayers";
constexpr const char* kHistory = "UIRoot/WindowHistory";
constexpr const char* kPlayerPopup = "UIRoot/WindowPlayerDitail";
constexpr const char* kBlockPopup = "UIRoot/WindowPlayerBlock";
constexpr const char* kRoundPopup = "UIRoot/WindowPlayDataDetail";
constexpr const char* kRanking = "UIRoot/WindowRanking";
// The reason the robot gives for a block: the third of the list.
constexpr int kBlockReason = 2;
// Rows are looked up by the names Row0 to Row8, in the players list and in the ranking list alike.
// A row with a higher index is neither logged nor tapped.
constexpr int kRowsShown = 9;

// A path without a readable label gives "", so a missing label leaves an empty field in the
// journal and the run goes on.
std::string Label(const std::string& path) {
  return engine::ui::UiTestDriver::ReadLabel(path).value_or("");
}

// Grid rows carry four-digit names: index 7 gives "UIRoot/WindowZenkoku/Grid/0007". The rows of
// the players list are not padded.
std::string GridRow(int index) {
  char name[16];
  std::snprintf(name, sizeof name, "%04d", index);
  return std::string(kZenkoku) + "/Grid/" + name;
}

std::string PlayerRow(int index) {
  return std::string(kPlayers) + "/List/ScrollView/Row" + std::to_string(index);
}

// Null when the row is missing, hidden or has no such component. Shown also tests for null, so the
// row is dereferenced only when it was found.
PlayerViewGameResult* PlayerRowView(int index) {
  engine::Object* row = engine::Object::Find(PlayerRow(index));
  return Shown(row) ? row->GetComponent<PlayerViewGameResult>() : nullptr;
}

// The badge or, for other players, the button the row shows.
std::string RowMark(const PlayerViewGameResult& view) {
  // The button is asked first, so its sprite wins if both are shown. A row that shows neither
  // gives "".
  if (view.button && Shown(&view.button->object())) return view.button->spriteName();
  if (view.badge && Shown(&view.badge->object())) return view.badge->spriteName();
  return "";
}

// The last open message box under the UI root: the scene's or one made for a question.
Dialog* LastOpenDialog() {
  // OpenDialog knows only the box in the controller's template cache. This search takes the root's
  // direct children from the last to the first, so it also finds a box outside that cache, and the
  // later child wins when two are open.
  engine::Object* root = engine::Object::FindWithTag("UIRoot");
  if (root == nullptr) return nullptr;
  for (auto it = root->children().rbegin(); it != root->children().rend(); ++it) {
    Dialog* dialog = (*it)->GetComponent<Dialog>();
    if (dialog != nullptr && dialog->isOpen()) return dialog;
  }
  return nullptr;
}

WindowRanking* RankingWindow() {
  engine::Object* o = engine::Object::Find(kRanking);
  return o ? o->GetComponent<WindowRanking>() : nullptr;
}

// One letter for each row, in list order: two players, a separator, a player and the get-more row
// give "PPSPM".
std::string RowTypes(const WindowRanking& window) {
  std::string types;
  for (const WindowRanking::ViewData& v : window.viewDatas) {
    types.push_back(v.type == WindowRanking::ViewData::Type::Player      ? 'P'
                    : v.type == WindowRanking::ViewData::Type::Separator ? 'S'
                                                                         : 'M');
  }
  return types;
}

// Only player rows count, so the ranks 1, 2, 2 with a separator among them give "1,2,2". A list
// without players gives "".
std::string RowRanks(const WindowRanking& window) {
  std::string ranks;
  for (const WindowRanking::ViewData& v : window.viewDatas) {
    if (v.type != WindowRanking::ViewData::Type::Player) continue;
    if (!ranks.empty()) ranks.push_back(',');
    ranks.append(std::to_string(v.rank));
  }
  return ranks;
}

}  // namespace

// ---- the game result ----

// Taps the object at that path until what it leads to has come: a tap that lands while a
// cover still fades out is taken by the cover.
void RobotScenario::TapUntil(const std::string& path, const std::string& what,
                             const std::function<bool()>& done) {
  // Up to five taps, each followed by at most four seconds of running frames. The condition is
  // asked again before another tap, so nothing is tapped twice once the target has come. After
  // about 20 seconds without success, WaitFor makes the last wait, under the name in what.
  for (int tries = 0; tries < 5; ++tries) {
    TapPath(path);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(4);
    while (!done() && std::chrono::steady_clock::now() < limit) Frames(1);
    if (done()) return;
  }
  WaitFor(what, done);
}

void RobotScenario::Result() {
  WaitForScene(GameResultController::kSceneName, 120);
  // The rows are read from labels further down, so the result's requests have to end first.
  WaitForResultWork();
  Frames(30);
  Step("game-result");
  // Remembered here because this window is left below, and the answer decides at the end whether a
  // ranking row can be followed at all.
  const bool nationwide = ShownAt(kZenkoku);
  if (nationwide) {
    LogRankingRows();
    TapUntil(std::string(kZenkoku) + "/ButtonNext", "the players window",
             [] { return ShownAt(kPlayers); });
  }
  // A result without the nationwide window starts with the players window, so this wait serves
  // that path too.
  WaitFor("the players window", [] { return ShownAt(kPlayers); });
  Frames(10);
  LogPlayerRows();
  Step("game-result-players");
  ActOnStranger();
  TapUntil(std::string(kPlayers) + "/ButtonNext", "the history window",
           [] { return ShownAt(kHistory); });
  OpenNewestRound();
  // A negative rankingRow means that no row is followed. FollowRankingRow goes back to the title
  // itself, hence the return before the history window's own title button.
  if (nationwide && options_.rankingRow >= 0) {
    FollowRankingRow(options_.rankingRow);
    return;
  }
  TapPath(std::string(kHistory) + "/ButtonTitle");
  ReachTitle("title-back");
}

void RobotScenario::WaitForResultWork() {
  WaitFor(
      "the end of the result's requests", [] { return !ShownAt("UIRoot/DialogConnecting"); }, 60);
}

void RobotScenario::LogRankingRows() {
  // The grid has no count to ask for: names are tried from 0000 upwards, and the first one not
  // found ends the loop.
  for (int i = 0; engine::Object::Find(GridRow(i)) != nullptr; ++i) {
    const std::string row = GridRow(i);
    log_.Write("ranking-row", {{"name", Label(row + "/Name")},
                               {"rank", Label(row + "/Rank")},
                               {"gain", Label(row + "/Point")},
                               {"total", Label(row + "/Total")}});
  }
}

void RobotScenario::LogPlayerRows() {
  for (int i = 0; i < kRowsShown; ++i) {
    const PlayerViewGameResult* view = PlayerRowView(i);
    // A row without a shown view is skipped and does not end the loop, so shown rows after it are
    // still logged.
    if (view == nullptr) continue;
    const std::string row = PlayerRow(i);
    log_.Write("player-row", {{"id", std::to_string(view->id())},
                              {"point", Label(row + "/Point")},
                              {"rank", Label(row + "/RankView/Rank")},
                              {"mark", RowMark(*view)}});
  }
}

// The first row with a button (a player the user has no relation with yet).
void RobotScenario::ActOnStranger() {
  // At most one player is acted on; without a shown button nothing happens. The pop-up's state
  // decides between blocking and asking for friendship. The rows are logged again afterwards, so
  // the journal holds the marks from before and after.
  for (int i = 0; i < kRowsShown; ++i) {
    const PlayerViewGameResult* view = PlayerRowView(i);
    if (view == nullptr || !view->button || !Shown(&view->button->object())) continue;
    Tap(&view->button->object(), "the stranger's button");
    WaitFor("the player pop-up", [] { return ShownAt(kPlayerPopup); });
    Frames(15);
    auto* popup = engine::Object::Find(kPlayerPopup)->GetComponent<WindowPlayerDitail>();
    if (popup->state == WindowPlayerDitail::State::ConfirmBlock) {
      BlockStranger();
    } else {
      AskStrangerForFriendship();
    }
    Frames(10);
    LogPlayerRows();
    return;
  }
}

// Expects the player pop-up to be open in its ConfirmBlock state, and ends by tapping OK on the
// block's message.
void RobotScenario::BlockStranger() {
  Step("game-result-block-question");
  TapPath(std::string(kPlayerPopup) + "/Window/ButtonYes");
  WaitFor("the block reasons", [] { return ShownAt(kBlockPopup); });
  Frames(15);
  const std::string reasons = std::string(kBlockPopup) + "/Window/Reason";
  auto* dropDown = engine::Object::Find(reasons)->GetComponent<DropDownView>();
  TapPath(reasons + "/ButtonOpen");
  // Open alone is not enough: while the list still animates, its items are not yet in their final
  // place for the tap.
  WaitFor("the unfolded reasons",
          [dropDown] { return dropDown->isOpen() && !dropDown->animating; });
  // Items are numbered from zero, so kBlockReason 2 taps Item2, the third one.
  TapPath(reasons + "/DropDownRoot/Item" + std::to_string(kBlockReason));
  WaitFor("the folded reasons", [dropDown] { return !dropDown->animating; });
  Frames(10);
  Step("game-result-block-reason");
  TapPath(std::string(kBlockPopup) + "/Window/ButtonBlock");
  WaitFor("the block's message", [] { return OpenDialog() != nullptr; });
  Frames(15);
  Tap(OpenDialog()->buttonOk.get(), "the block message's OK");
}

// The counterpart of BlockStranger for the pop-up's other states: the friend button first, then
// Yes, then OK on the box that tells the outcome.
void RobotScenario::AskStrangerForFriendship() {
  Step("game-result-player-popup");
  TapPath(std::string(kPlayerPopup) + "/Window/ButtonFriend");
  TapPath(std::string(kPlayerPopup) + "/Window/ButtonYes");
  WaitFor("the friend request's outcome", [] { return OpenDialog() != nullptr; });
  Frames(15);
  Step("game-result-friend-request");
  Tap(OpenDialog()->buttonOk.get(), "the outcome's OK");
}

// Opens the details of Row0, logs their header and closes them again. The caller goes on with
// buttons of the history window, so the pop-up has to be gone on return.
void RobotScenario::OpenNewestRound() {
  WaitFor("the history window", [] { return ShownAt(kHistory); });
  Frames(10);
  Step("game-result-history");
  TapUntil(std::string(kHistory) + "/List/ScrollView/Row0/ButtonDetail", "the round pop-up",
           [] { return ShownAt(kRoundPopup); });
  Frames(15);
  log_.Write("round-popup", {{"header", Label(std::string(kRoundPopup) + "/Header")}});
  Step("game-result-round");
  TapUntil(std::string(kRoundPopup) + "/ButtonBack", "the round pop-up closed",
           [] { return !ShownAt(kRoundPopup); });
}

// Back to the nationwide window, the row's detail and Yes: the ranking screen on that ranking,
// then back to the title.
void RobotScenario::FollowRankingRow(int row) {
  // The detail buttons belong to the nationwide grid, two windows back from the history, so this
  // works only for a result that began with that window.
  TapUntil(std::string(kHistory) + "/ButtonBack", "the players window",
           [] { return ShownAt(kPlayers); });
  TapUntil(std::string(kPlayers) + "/ButtonBack", "the nationwide window",
           [] { return ShownAt(kZenkoku); });
  // The row index becomes a grid name, so row 3 taps the button under Grid/0003.
  TapUntil(GridRow(row) + "/ButtonDetail", "the question to see the ranking",
           [] { return LastOpenDialog() != nullptr; });
  Frames(15);
  Dialog* question = LastOpenDialog();
  log_.Write("question", {{"text", question->messageLabel ? question->messageLabel->text() : ""}});
  Step("game-result-ranking-question");
  Tap(question->buttonYes.get(), "Yes to the ranking");
  WaitForScene("Ranking", 60);
  WaitForRanking();
  LogRankingWindow("ranking-from-result");
  TapPath(std::string(kRanking) + "/ButtonBack");
  ReachTitle("title-back");
}

// ---- the ranking screen ----

void RobotScenario::Ranking() {
  WaitForScene("Ranking", 120);
  WaitForRanking();
  LogRankingWindow("ranking");
  // The get-more step is optional: a ranking without that row goes straight on to the toggle. Each
  // tap that changes the list is followed by WaitForRanking, so that the new rows are logged and
  // not the old ones.
  if (engine::Object* more = GetMoreButton()) {
    Tap(more, "the get-more button");
    WaitForRanking();
    LogRankingWindow("ranking-more");
  }
  TapPath(std::string(kRanking) + "/Toggle累計");
  WaitForRanking();
  LogRankingWindow("ranking-total");
  TapPath(std::string(kRanking) + "/TabFriend");
  WaitForRanking();
  LogRankingWindow("ranking-friends");
  TapPath(std::string(kRanking) + "/ButtonBack");
  ReachTitle("title-back");
}

// The list's get-more row, scrolled into sight as a finger would; none without one.
engine::Object* RobotScenario::GetMoreButton() {
  // The window is dereferenced unchecked, so WaitForRanking has to come before this call.
  const WindowRanking& window = *RankingWindow();
  // The list's data decides whether there is more to get, and only its last entry is asked. Null
  // means no such row, which the caller takes as normal.
  if (window.viewDatas.empty() ||
      window.viewDatas.back().type != WindowRanking::ViewData::Type::More) {
    return nullptr;
  }
  const std::string list = std::string(kRanking) + "/List/ScrollView";
  const auto shownMore = [&list]() -> engine::Object* {
    for (int i = 0; i < kRowsShown; ++i) {
      engine::Object* more = engine::Object::Find(list + "/Row" + std::to_string(i) + "/More");
      // Being shown is not enough: a row clipped by the list or under a cover would not receive
      // the tap.
      if (Reachable(more)) return more;
    }
    return nullptr;
  };
  // The list moves as far as a finger's swipe would move it (no finger drags its view here).
  auto* scroll = window.scrollList.get();
  // At most three moves of 300, so 900 in all, with 20 frames after each for the rows to follow.
  // The loop ends as soon as the button can be reached.
  for (int swipes = 0; swipes < 3 && scroll != nullptr && shownMore() == nullptr; ++swipes) {
    if (engine::ui::ScrollView* view = scroll->scrollView.get()) view->MoveRelative({0, 300});
    Frames(20);
  }
  engine::Object* more = shownMore();
  // The data promised a get-more row, so not reaching it is an error here and not the null of a
  // list without one.
  if (more == nullptr) throw Stuck{"no get-more button in sight"};
  return more;
}

// ---- the match history ----

void RobotScenario::History() {
  WaitForScene("History", 120);
  Frames(10);
  Step("history");
  TapPath("UIRoot/Gui/ButtonBack");
  ReachTitle("title-back");
}

// The order matters: the second condition dereferences the window that the first one waits for.
// Loaded rows alone do not suffice, since the connecting overlay may still lie over them.
void RobotScenario::WaitForRanking() {
  WaitFor("the ranking window", [] { return RankingWindow() != nullptr; });
  WaitFor(
      "the ranking's rows", [] { return !RankingWindow()->loading; }, 60);
  WaitFor(
      "the ranking's overlay closed", [] { return !ShownAt("UIRoot/DialogConnecting"); }, 60);
  Frames(20);
}

// Rule, filter and period are logged as the numbers of their enums, so reordering an enum changes
// the journal. Rows and ranks belong together: "PPSP" with "1,2,9" puts rank 9 after the
// separator.
void RobotScenario::LogRankingWindow(const std::string& step) {
  const WindowRanking& window = *RankingWindow();
  log_.Write("ranking-window", {{"step", step},
                                {"name", window.rankingName ? window.rankingName->text() : ""},
                                {"rule", std::to_string(static_cast<int>(window.ruleType))},
                                {"filter", std::to_string(static_cast<int>(window.filteringType))},
                                {"period", std::to_string(static_cast<int>(window.timeType))},
                                {"rows", RowTypes(window)},
                                {"ranks", RowRanks(window)}});
  Step(step);
}

}  // namespace daifugo::app
