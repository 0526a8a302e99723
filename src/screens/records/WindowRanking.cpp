/*
 * Shows one ranking at a time and reloads it whenever the rule, filter or period changes. Both
 * Open calls, the tabs and the period toggles end in Apply, which stores the choice, resets the
 * widgets and starts Load. Load finds the master, waits for the reply and lets BuildViewDatas turn
 * it into viewDatas, from which OnSetView fills the list's rows by index. The loading flag keeps
 * loads one after another and makes the tabs, get-more and back ignore clicks meanwhile.
 */
#include "screens/records/WindowRanking.h"

#include <memory>

#include "engine/Preferences.h"
#include "engine/ui/Button.h"
#include "foundation/ui/DialogConnecting.h"
#include "foundation/ui/ScrollList.h"
#include "foundation/ui/TemplateCache.h"
#include "foundation/ui/UiBuild.h"
#include "records/RankingManager.h"
#include "screens/records/PlayerViewRanking.h"
#include "screens/records/RankingController.h"
#include "server/IconCache.h"
#include "services/Account.h"
#include "services/GameServer.h"
#include "services/Screens.h"
#include "services/Services.h"

namespace daifugo {
namespace {

using ViewData = WindowRanking::ViewData;

bool IsFilteringType(int value) {
  return value == 0 || value == 1;
}
bool IsTimeType(int value) {
  return value >= 0 && value <= 3;
}

}  // namespace

// Turns a reply into list rows. Example with requestedRows 5 and a reply of positions 1 to 6 plus
// the user at 42: the user's row is set aside, the rest is cut to 5 and the user is put back. As 5
// + 1 < 42 a separator goes in between, and a More row ends the list, giving 8 rows. An empty
// reply gives no rows.
std::vector<ViewData> WindowRanking::BuildViewDatas(const RankingData& data, int requestedRows,
                                                    FilteringType filter,
                                                    const std::string& ownId) {
  std::vector<ViewData> rows;
  if (data.isEmpty() || data.players.empty()) return rows;
  std::vector<RankingPlayer> players = data.players;
  bool more = false;
  // The large fetch never gets a More row, as OnGetMore has no bigger request to make.
  if (requestedRows < kMoreRows && players.size() >= static_cast<std::size_t>(requestedRows) + 1) {
    std::optional<RankingPlayer> own;
    // The user's own row comes out before the cut, or resize would drop it along with the surplus
    // rows.
    if (players.back().id == ownId) {
      own = players.back();
      players.pop_back();
    }
    if (players.size() > static_cast<std::size_t>(requestedRows)) players.resize(requestedRows);
    if (own) players.push_back(*own);
    more = true;
  }
  for (const RankingPlayer& p : players) rows.push_back({ViewData::Type::Player, p, p.position});
  const bool ownLast = rows.size() >= 2 && rows.back().player.id == ownId;
  // The separator marks skipped positions, so it is added just for a real gap: ranks 5 and 7 get
  // one, while 5 and 6, or a tie at 5, do not. It needs a row before the user's own.
  if (filter == FilteringType::All && ownLast &&
      rows[rows.size() - 2].rank + 1 < rows.back().rank) {
    rows.insert(rows.end() - 1, ViewData{ViewData::Type::Separator, {}, 0});
  }
  if (more) rows.push_back({ViewData::Type::More, {}, 0});
  return rows;
}

WindowRanking::FilteringType WindowRanking::StoredFilteringType() {
  const int value = engine::Preferences::GetInt(kKeyFilteringType, 0);
  // Checked before the cast, so a stored number outside the known range never becomes an enum
  // value.
  return IsFilteringType(value) ? static_cast<FilteringType>(value) : FilteringType::All;
}

WindowRanking::TimeType WindowRanking::StoredTimeType() {
  const int value = engine::Preferences::GetInt(kKeyTimeType, 0);
  return IsTimeType(value) ? static_cast<TimeType>(value) : TimeType::CurrentMonth;
}

void WindowRanking::Show() {
  object().SetActive(true);
  filteringType = StoredFilteringType();
  timeType = StoredTimeType();
}

void WindowRanking::Open(RankingController* controller, const RankingMasterData& master) {
  ctl = controller;
  Show();
  const auto [rule, period] = RankingManager::GetRankingDataType(master);
  // A master that belongs to a period is opened through that period, which also becomes the stored
  // one.
  if (period) {
    SetRanking(rule, filteringType, *period);
    return;
  }
  // No period fits: this master is shown as it is, and the stored period stays.
  Apply(rule, filteringType, timeType, master);
}

void WindowRanking::Open(RankingController* controller, RuleType rule) {
  ctl = controller;
  Show();
  if (!toggles.empty()) {
    if (RankingToggleTime* total = toggles.front().get()) {
      // Relies on Build adding the all-time toggle first.
      total->object().SetActive(rule == RuleType::Free);
    }
  }
  // The stored period may be all-time from a free-rule visit. SetRanking then saves the
  // replacement, so the current month becomes the stored period.
  if (rule == RuleType::Event && timeType == TimeType::Total) timeType = TimeType::CurrentMonth;
  SetRanking(rule, filteringType, timeType);
}

void WindowRanking::ChangeTimeType(TimeType time) {
  SetRanking(ruleType, filteringType, time);
}

void WindowRanking::SetRanking(RuleType rule, FilteringType filter, TimeType time) {
  Apply(rule, filter, time, std::nullopt);
}

void WindowRanking::Apply(RuleType rule, FilteringType filter, TimeType time,
                          std::optional<RankingMasterData> direct) {
  // Set before ShowFocus and Load, which both read it. The parameter is taken by value, so the
  // tabs can pass directMaster_ itself without it being moved from under them.
  directMaster_ = std::move(direct);
  ruleType = rule;
  filteringType = filter;
  timeType = time;
  StorePreferences();
  if (IconCache* icons = IconCache::instance()) {
    if (filter == FilteringType::Friend) {
      icons->SetModeFriend();
    } else {
      icons->SetModeZenkoku();
    }
  }
  ShowFocus();
  if (ScrollList* list = scrollList.get()) {
    list->ResetPosition();
    // A count of zero empties the list, so rows of the previous ranking do not stay under the new
    // choice while it loads.
    list->UpdateRuleViews(0);
  }
  if (engine::ui::Label* name = rankingName.get()) name->object().SetActive(false);
  if (engine::Object* marker = noRanking.get()) marker->SetActive(false);
  Load(kTopRows);
}

void WindowRanking::StorePreferences() const {
  engine::Preferences::SetInt(kKeyFilteringType, static_cast<int>(filteringType));
  engine::Preferences::SetInt(kKeyTimeType, static_cast<int>(timeType));
  engine::Preferences::Save();
}

void WindowRanking::ShowFocus() {
  const bool friends = filteringType == FilteringType::Friend;
  if (engine::ui::Sprite* tab = tabFriend.get()) {
    tab->SetSpriteName(friends ? "button_blue" : "button_gray");
  }
  if (engine::ui::Sprite* tab = tabAll.get()) {
    tab->SetSpriteName(friends ? "button_gray" : "button_blue");
  }
  for (const engine::Ref<RankingToggleTime>& ref : toggles) {
    if (RankingToggleTime* toggle = ref.get()) {
      // A directly opened master belongs to none of the periods, so no toggle is lit for it.
      toggle->SetFocus(!directMaster_ && toggle->timeType == timeType);
    }
  }
}

void WindowRanking::OnTabFriend() {
  if (loading) return;
  // Passing directMaster_ on keeps the same ranking under the other filter. ChangeTimeType goes
  // through SetRanking instead, which drops it.
  Apply(ruleType, FilteringType::Friend, timeType, directMaster_);
}

void WindowRanking::OnTabAll() {
  if (loading) return;
  Apply(ruleType, FilteringType::All, timeType, directMaster_);
}

void WindowRanking::OnGetMore() {
  if (loading) return;
  Load(kMoreRows);
}

void WindowRanking::OnBack() {
  if (loading) return;
  services::Services::Screen().LoadLevel("Title", false, false);
}

// A direct master wins over the rule and period. The result is a copy, so Load can hold it across
// frames whatever happens to the member.
std::optional<RankingMasterData> WindowRanking::Target() const {
  if (directMaster_) return directMaster_;
  const RankingMasterData* found = RankingManager::instance()->GetRankingMaster(ruleType, timeType);
  if (found == nullptr) return std::nullopt;
  return *found;
}

// A call made during another load waits here, and reads its target afterwards, so it follows the
// choice that is current by then. Without a master no request is sent; an empty ranking is shown
// instead.
engine::Task WindowRanking::Load(int dataNum) {
  while (loading) co_await engine::NextFrame{};
  loading = true;
  const std::optional<RankingMasterData> master = Target();
  if (!master) {
    UpdateViewDatas(RankingData{});
    loading = false;
    co_return;
  }
  // Recorded after the wait, because UpdateViewDatas must cut the reply by the count that this
  // very request wanted.
  requestDataNum = dataNum;
  if (engine::ui::Label* name = rankingName.get()) {
    name->SetText(master->name);
    name->object().SetActive(true);
  }
  DialogConnecting* connecting = nullptr;
  if (RankingController* controller = ctl.get()) connecting = controller->dialogConnecting();
  if (connecting != nullptr) connecting->Open();
  // Shared with the callback, so the reply has a valid place to go even if this coroutine no
  // longer exists. An empty optional means that no reply has come yet.
  auto answer = std::make_shared<std::optional<RankingData>>();
  // One row beyond dataNum is requested: for 5 rows it asks for 6, and a sixth tells
  // BuildViewDatas that there are more.
  RankingManager::instance()->LoadRanking(*master, filteringType, dataNum + 1,
                                          [answer](const RankingData& d) { *answer = d; });
  while (!answer->has_value()) co_await engine::NextFrame{};
  UpdateViewDatas(**answer);
  // The rows are already in place when the dialog closes. loading is cleared after that, so the
  // guarded buttons stay inert until the dialog has gone.
  if (connecting != nullptr) {
    co_await connecting->Wait();
    co_await connecting->CloseTask();
  }
  loading = false;
}

void WindowRanking::UpdateViewDatas(const RankingData& data) {
  // viewDatas is replaced before the list is told the new count, as OnSetView reads from it.
  viewDatas = BuildViewDatas(data, requestDataNum, filteringType,
                             services::Services::Server().OwnAccount().userId);
  if (engine::Object* marker = noRanking.get()) marker->SetActive(viewDatas.empty());
  if (ScrollList* list = scrollList.get())
    list->UpdateRuleViews(static_cast<int>(viewDatas.size()));
}

void WindowRanking::OnSetView(engine::Object& row, int index) {
  auto* view = row.GetComponent<PlayerViewRanking>();
  if (view == nullptr) return;
  // The list can ask for an index outside the data, for instance when there are fewer entries than
  // row views; such a row is hidden.
  if (index < 0 || index >= static_cast<int>(viewDatas.size())) {
    view->SetVisible(false);
    return;
  }
  view->SetVisible(true);
  const ViewData& data = viewDatas[index];
  switch (data.type) {
    case ViewData::Type::Player:
      view->SetPlayer(data.player);
      break;
    case ViewData::Type::Separator:
      view->SetSeparator();
      break;
    case ViewData::Type::More:
      view->SetMore();
      break;
  }
}

WindowRanking& WindowRanking::Build(engine::Object& root) {
  using namespace uibuild;
  auto* window = root.AddComponent<WindowRanking>();
  struct Period {
    TimeType time;
    const char* caption;
  };
  // All-time has to stay first, since Open hides toggles.front() for event rankings.
  const Period periods[] = {{TimeType::Total, "累計"},
                            {TimeType::CurrentMonth, "今月"},
                            {TimeType::LastMonth, "先月"},
                            {TimeType::TwoMonthBefore, "先々月"}};
  // The toggles are centred and 150 apart: x is -225, -75, 75 and 225.
  float x = -225;
  for (const Period& p : periods) {
    engine::ui::Button* button =
        ButtonChild(root, std::string("Toggle") + p.caption, "ranking_type_button_off", p.caption,
                    140, 64, 2, x, 360, nullptr);
    auto* toggle = button->object().AddComponent<RankingToggleTime>();
    toggle->timeType = p.time;
    toggle->sprite = button->object().GetComponent<engine::ui::Sprite>();
    engine::ui::Sprite* marker =
        SpriteChild(button->object(), "Selected", "ui", "white", 110, 6, 4, 0, -26);
    toggle->addSelected = &marker->object();
    toggle->onChange = [window](TimeType t) { window->ChangeTimeType(t); };
    // Attached after creation, because the handler needs the toggle and the toggle needs the
    // button's object.
    button->onClick += [toggle] { toggle->OnClick(); };
    window->toggles.emplace_back(toggle);
    x += 150;
  }
  engine::ui::Button* all = ButtonChild(root, "TabAll", "button_blue", "全体", 280, 72, 2, -145,
                                        280, [window] { window->OnTabAll(); });
  engine::ui::Button* friends = ButtonChild(root, "TabFriend", "button_gray", "友達", 280, 72, 2,
                                            145, 280, [window] { window->OnTabFriend(); });
  window->tabAll = all->object().GetComponent<engine::ui::Sprite>();
  window->tabFriend = friends->object().GetComponent<engine::ui::Sprite>();
  window->rankingName = LabelChild(root, "RankingName", "", 30, 600, 48, 2, 0, 210);
  engine::Object* none = Child(root, "NoRanking", 0, -80);
  LabelChild(*none, "Label", "ランキングがありません", 30, 500, 60, 2);
  none->SetActive(false);
  window->noRanking = none;
  engine::Object* listRoot = Child(root, "List", 0, 140);
  ScrollList& list = ScrollList::Build(*listRoot, PlayerViewRanking::kTemplate, 8, 620, 660, 100);
  for (const engine::Ref<engine::Object>& row : list.views) {
    if (auto* view = row.get() ? row->GetComponent<PlayerViewRanking>() : nullptr) {
      view->onGetMore = [window] { window->OnGetMore(); };
    }
  }
  list.onSetView += [window](engine::Object& row, int index) { window->OnSetView(row, index); };
  window->scrollList = &list;
  ButtonChild(root, "ButtonBack", "button_gray", "戻る", 220, 80, 2, 0, -490,
              [window] { window->OnBack(); });
  return *window;
}

}  // namespace daifugo
