/*
 * Runs the friend search window, where an id search and a list of recent opponents both lead on to
 * a request window. Open() connects the search and fills the rows from the match history; a hit
 * arrives in OnFound(), a tapped row in OnClickRow(). Both open the next window through
 * FriendsController and then hide this one. The controller is looked up on demand and kept in ctl,
 * and without it neither path does anything.
 */
#include "screens/friends/WindowSearch.h"

#include <algorithm>
#include <stdexcept>

#include "engine/ui/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "foundation/Utility.h"
#include "foundation/ui/BackkeyBinding.h"
#include "foundation/ui/ModalFrame.h"
#include "foundation/ui/UiBuild.h"
#include "records/HistoryManager.h"
#include "screens/friends/FriendsController.h"
#include "screens/friends/WindowFriend.h"
#include "screens/friends/WindowFriendRequest.h"
#include "screens/friends/WindowRequestedFrom.h"
#include "screens/friends/WindowRequestedTo.h"
#include "social/BlockListManager.h"
#include "social/FriendsManager.h"

namespace daifugo {

// Works only on its arguments. A player with requests in both directions is marked Hold, because
// the incoming one is tested first. Example: for A (time 10), B (time 30, a friend) and C (time
// 20, has sent a request) the result is C as Hold, then A as Normal.
std::vector<WindowSearch::Opponent> WindowSearch::RecentOpponents(
    const std::vector<HistoryPlayer>& history, const FriendsManager& friends,
    const BlockListManager& blocks) {
  std::vector<Opponent> listed;
  for (const HistoryPlayer& p : history) {
    if (blocks.IsBlacking(p.uniqueId) || friends.IsFriend(p.uniqueId)) continue;
    Opponent o{p, PlayerViewFriends::Type::Normal};
    if (friends.IsRequestedFrom(p.uniqueId)) {
      o.type = PlayerViewFriends::Type::Hold;
    } else if (friends.IsRequestedTo(p.uniqueId)) {
      o.type = PlayerViewFriends::Type::RequestedTo;
    }
    listed.push_back(std::move(o));
  }
  // The sort is stable, so players with equal updateTime keep their order from the history.
  std::stable_sort(listed.begin(), listed.end(), [](const Opponent& a, const Opponent& b) {
    return a.player.updateTime > b.player.updateTime;
  });
  return listed;
}

// Searches by tag only while ctl is empty. The result can be null, which each caller here checks.
FriendsController* WindowSearch::controller() {
  if (!ctl) ctl = Utility::FindWithTag<FriendsController>();
  return ctl.get();
}

void WindowSearch::Open() {
  object().SetActive(true);
  if (SearchFriend* search = searchFriend.get()) {
    engine::Ref<WindowSearch> self(this);
    // The search receives getters instead of pointers, so the overlay and the dialog are looked up
    // at the time it asks for them, and a window or controller that is gone yields null.
    search->Open(
        [self]() -> DialogConnecting* {
          FriendsController* c = self ? self->controller() : nullptr;
          return c != nullptr ? c->connecting() : nullptr;
        },
        [self]() -> Dialog* {
          FriendsController* c = self ? self->controller() : nullptr;
          return c != nullptr ? c->dialog() : nullptr;
        },
        [self](const FriendInfoRv& found) {
          if (WindowSearch* window = self.get()) window->OnFound(found);
        });
  }
  FillOpponents();
}

void WindowSearch::OnButtonSearch() {
  if (SearchFriend* search = searchFriend.get()) search->OnButtonSearchById();
}

// Fills rows from index 0 and hides the remainder, so a shorter list leaves no old entries behind:
// with 3 opponents, rows 0 to 2 are set and HideFrom(3) deals with the others. Relayout() comes
// last, when the set of visible rows is final.
void WindowSearch::FillOpponents() {
  PlayerRowList* list = rowList.get();
  if (list == nullptr) return;
  const std::vector<Opponent> opponents =
      RecentOpponents(HistoryManager::instance()->playersHistory, *FriendsManager::instance(),
                      *BlockListManager::instance());
  engine::Ref<WindowSearch> self(this);
  for (std::size_t i = 0; i < opponents.size(); ++i) {
    auto* row = list->Row(static_cast<int>(i)).GetComponent<PlayerViewFriends>();
    if (row == nullptr) continue;
    const Opponent& o = opponents[i];
    // History rows carry no friend id, hence the empty text here and in the windows opened from a
    // row.
    row->SetPlayer(o.type, o.player.uniqueId, o.player.name, "", [self](PlayerViewFriends& r) {
      if (WindowSearch* window = self.get()) window->OnClickRow(r);
    });
  }
  list->HideFrom(static_cast<int>(opponents.size()));
  list->Relayout();
}

// The row's marker chooses the window: Hold leads to answering the request, RequestedTo to
// withdrawing it, Normal to sending one. An unknown type throws before the last line, so this
// window is still visible then.
void WindowSearch::OnClickRow(PlayerViewFriends& row) {
  FriendsController* c = controller();
  if (c == nullptr) return;
  const std::string id = row.uniqueId(), name = row.playerName();
  engine::Ref<WindowSearch> self(this);
  switch (row.type) {
    case PlayerViewFriends::Type::Hold:
      c->windowRequestedFrom()->Open(id, name, "");
      break;
    case PlayerViewFriends::Type::RequestedTo:
      c->windowRequestedTo()->Open(id, name, "");
      break;
    case PlayerViewFriends::Type::Normal:
      // Only this window is given a way back to the search; the other two are opened without one.
      c->windowRequest()->OpenHistory(id, name, "", [self] {
        if (WindowSearch* window = self.get()) window->ShowAgain();
      });
      break;
    default:
      throw std::invalid_argument("view.type=" + std::to_string(static_cast<int>(row.type)));
  }
  object().SetActive(false);
}

// Passes on the whole search result, where a tapped row has only an id and a name to offer.
void WindowSearch::OnFound(const FriendInfoRv& found) {
  FriendsController* c = controller();
  if (c == nullptr) return;
  engine::Ref<WindowSearch> self(this);
  c->windowRequest()->OpenFound(found, [self] {
    if (WindowSearch* window = self.get()) window->ShowAgain();
  });
  object().SetActive(false);
}

void WindowSearch::Build(engine::Object& root) {
  using namespace uibuild;
  const ModalFrame frame = ModalFrame::Build(
      root, {.depth = WindowFriend::kDepth, .dimAlpha = 0.6f, .width = 620, .height = 1000});
  auto* window = root.AddComponent<WindowSearch>();
  engine::Object& w = *frame.window;
  LabelChild(w, "Title", "友達検索", 36, 500, 56, 2, 0, 440)->SetColor(kTextDark);
  LabelChild(w, "IdTitle", "友達IDで検索", 26, 500, 40, 2, 0, 380)->SetColor(kTextDark);

  engine::ui::Sprite* box =
      SpriteChild(w, "IdInput", "ui", "list_player_base", 360, 76, 2, -95, 310);
  box->object().AddComponent<engine::ui::BoxCollider>();
  auto* field = box->object().AddComponent<engine::ui::InputField>();
  engine::ui::Label* shown = LabelChild(box->object(), "Label", "", 34, 330, 60, 3, 0, 0);
  shown->SetColor(kTextDark);
  field->label = shown;
  field->defaultText = "ID(9桁)を入力";
  auto* search = root.AddComponent<SearchFriend>();
  // The search is bound to the field once, here, which is why OnButtonSearch() passes no text.
  search->BindInput(*field);
  window->searchFriend = search;
  engine::Ref<WindowSearch> self(window);
  ButtonChild(w, "ButtonSearch", "button_blue", "検索", 180, 76, 3, 195, 310, [self] {
    if (self) self->OnButtonSearch();
  });

  LabelChild(w, "HistoryTitle", "最近の対戦相手", 26, 500, 40, 2, 0, 230)->SetColor(kTextDark);
  engine::Object* listRoot = Child(w, "Opponents", 0, 130);
  window->rowList = &PlayerRowList::Build(*listRoot, PlayerViewFriends::kTemplate, 2, 600, 580, 120,
                                          WindowFriend::kDepth + 2);
  ButtonChild(w, "ButtonClose", "button_gray", "閉じる", 220, 80, 3, 0, -440,
              [self] {
                if (self) self->OnButtonClose();
              })
      ->object()
      .AddComponent<BackkeyBinding>();
  // Built inactive; Open() makes it visible.
  root.SetActive(false);
}

}  // namespace daifugo
