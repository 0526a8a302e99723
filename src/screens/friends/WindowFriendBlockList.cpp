/*
 * Fills two tabbed lists from the friends and block list managers and opens the window that suits
 * a clicked row. Start subscribes to both managers and shows the friends; from then on a tab
 * change or a manager's update leads to UpdateFriends or UpdateBlocks. Those refill the pooled
 * rows from position 0, hide the surplus and lay the column out again. The controller reference
 * must be set for clicks to have an effect.
 */
#include "screens/friends/WindowFriendBlockList.h"

#include <vector>

#include "engine/ui/Label.h"
#include "foundation/ui/UiBuild.h"
#include "screens/friends/BlockView.h"
#include "screens/friends/FriendsController.h"
#include "screens/friends/NumberOfBlock.h"
#include "screens/friends/NumberOfFriend.h"
#include "screens/friends/WindowBlockDitail.h"
#include "screens/friends/WindowFriendDitail.h"
#include "screens/friends/WindowRequestedFrom.h"
#include "screens/friends/WindowRequestedTo.h"
#include "social/BlockListManager.h"
#include "social/FriendsManager.h"

namespace daifugo {

void WindowFriendBlockList::Start() {
  engine::Ref<WindowFriendBlockList> self(this);
  // The handle is kept because OnDestroy needs it to unsubscribe.
  friendsHandle_ = FriendsManager::instance()->onUpdate.Add([self] {
    if (WindowFriendBlockList* w = self.get()) w->UpdateFriends();
  });
  blocksHandle_ = BlockListManager::instance()->onUpdate.Add([self] {
    if (WindowFriendBlockList* w = self.get()) w->UpdateBlocks();
  });
  if (TabLobby* tab = tabFriend.get()) tab->SetFocus(true);
  if (TabLobby* tab = tabBlock.get()) tab->SetFocus(false);
  // The first fill is requested directly, so it doesn't depend on SetFocus raising onFocus.
  ShowFriends();
}

void WindowFriendBlockList::OnDestroy() {
  // A manager may already be gone at teardown, so existing() is tested for null and the removal is
  // skipped in that case.
  if (FriendsManager* friends = FriendsManager::existing())
    friends->onUpdate.Remove(friendsHandle_);
  if (BlockListManager* blocks = BlockListManager::existing()) {
    blocks->onUpdate.Remove(blocksHandle_);
  }
}

void WindowFriendBlockList::ShowFriends() {
  if (engine::Object* view = blockView.get()) view->SetActive(false);
  // The view must be active before UpdateFriends runs, since that method returns at once for a
  // hidden view and the list would keep its old rows.
  if (engine::Object* view = friendsView.get()) view->SetActive(true);
  UpdateFriends();
}

void WindowFriendBlockList::ShowBlocks() {
  if (engine::Object* view = friendsView.get()) view->SetActive(false);
  if (engine::Object* view = blockView.get()) view->SetActive(true);
  UpdateBlocks();
}

void WindowFriendBlockList::UpdateFriends() {
  engine::Object* view = friendsView.get();
  PlayerRowList* list = friendRows.get();
  // Updates that arrive while the other tab is shown are dropped here without loss: ShowFriends
  // reads the manager's current lists when the tab comes back.
  if (view == nullptr || list == nullptr || !view->activeSelf()) return;
  using Type = PlayerViewFriends::Type;
  const FriendsManager& friends = *FriendsManager::instance();
  // The groups refer to the manager's vectors without copying them, and their order here is the
  // order on screen.
  const struct {
    const std::vector<FriendInfoRv>& people;
    Type type;
  } groups[] = {{friends.requestedFroms, Type::Hold},
                {friends.requestedTos, Type::RequestedTo},
                {friends.friends, Type::Normal}};
  engine::Ref<WindowFriendBlockList> self(this);
  // The index runs on across the groups. With 2 received requests, 1 sent request and 3 friends,
  // they take rows 0 to 1, row 2 and rows 3 to 5, and HideFrom(6) hides what is left of a longer
  // fill.
  int index = 0;
  for (const auto& group : groups) {
    for (const FriendInfoRv& person : group.people) {
      // The index advances even when the component is missing, so that position is passed over and
      // the next person goes to the next row.
      auto* row = list->Row(index++).GetComponent<PlayerViewFriends>();
      if (row == nullptr) continue;
      row->SetPlayer(group.type, person.uniqueId, person.name, person.friendId,
                     [self](PlayerViewFriends& r) {
                       if (WindowFriendBlockList* w = self.get()) w->OnClickFriend(r);
                     });
    }
  }
  list->HideFrom(index);
  // Relayout also resets the scroll position, so each refill returns the user to the top.
  list->Relayout();
}

void WindowFriendBlockList::UpdateBlocks() {
  engine::Object* view = blockView.get();
  PlayerRowList* list = blockRows.get();
  if (view == nullptr || list == nullptr || !view->activeSelf()) return;
  // This is a copy, so the count and the entries stay the same throughout the fill even if the
  // manager's list changes meanwhile.
  const std::vector<BlockListManager::PlayerInfo> blocked =
      BlockListManager::instance()->playerInfos;
  engine::Ref<WindowFriendBlockList> self(this);
  for (std::size_t i = 0; i < blocked.size(); ++i) {
    auto* row = list->Row(static_cast<int>(i)).GetComponent<BlockView>();
    if (row == nullptr) continue;
    row->SetBlock(blocked[i], [self](BlockView& r) {
      if (WindowFriendBlockList* w = self.get()) w->OnClickBlock(r);
    });
  }
  // An empty block list skips the loop and hides every row from 0 on.
  list->HideFrom(static_cast<int>(blocked.size()));
  list->Relayout();
}

void WindowFriendBlockList::OnClickFriend(PlayerViewFriends& row) {
  FriendsController* c = ctl.get();
  if (c == nullptr) return;
  // The type is read at the time of the click, so it matches the latest fill of the row. Both
  // request windows get an empty friend id; only a confirmed friend's is passed on.
  switch (row.type) {
    case PlayerViewFriends::Type::Hold:
      c->windowRequestedFrom()->Open(row.uniqueId(), row.playerName(), "");
      return;
    case PlayerViewFriends::Type::RequestedTo:
      c->windowRequestedTo()->Open(row.uniqueId(), row.playerName(), "");
      return;
    case PlayerViewFriends::Type::Normal:
      c->windowFriendDitail()->Open(row.uniqueId(), row.playerName(), row.friendId());
      return;
  }
  // Reached only when the type holds a value outside the three enumerators; a new enumerator needs
  // its own case above.
  throw std::invalid_argument("view.type=" + std::to_string(static_cast<int>(row.type)));
}

void WindowFriendBlockList::OnClickBlock(BlockView& row) {
  if (FriendsController* c = ctl.get()) c->windowBlockDitail()->Open(row.info);
}

WindowFriendBlockList& WindowFriendBlockList::Build(engine::Object& root) {
  using namespace uibuild;
  auto* window = root.AddComponent<WindowFriendBlockList>();
  engine::Ref<WindowFriendBlockList> self(window);
  TabLobby& friendsTab = TabLobby::Build(*Child(root, "TabFriend"), "友達", 290, 72, 2, -148, 0);
  TabLobby& blockTab = TabLobby::Build(*Child(root, "TabBlock"), "ブロック", 290, 72, 2, 148, 0);
  TabLobby::Pair(friendsTab, blockTab);
  // The friends tab is marked before the focus handlers are attached; the rows are first filled in
  // Start.
  friendsTab.isFocus = true;
  friendsTab.onFocus += [self] {
    if (self) self->ShowFriends();
  };
  blockTab.onFocus += [self] {
    if (self) self->ShowBlocks();
  };
  window->tabFriend = &friendsTab;
  window->tabBlock = &blockTab;

  // The counter parameter is generic because the two views use unrelated counter types that need
  // only a label member. The rows reference is an output, which stores the new list in the
  // window's own field.
  const auto view = [&root](const char* name, const char* rowTemplate, auto* counter,
                            engine::Ref<PlayerRowList>& rows) {
    engine::Object* v = Child(root, name);
    engine::ui::Label* count = LabelChild(*v, "Count", "", 26, 200, 40, 2, 200, -60);
    count->alignment = engine::ui::HAlign::Right;
    count->SetColor({0.85f, 0.87f, 0.9f, 1});
    counter->label = count;
    // Rows are named with four digits and spaced 120 apart in a 600 by 560 area, so four full rows
    // and part of a fifth are visible at once.
    rows = &PlayerRowList::Build(*Child(*v, "List", 0, -150), rowTemplate, 4, 600, 560, 120, 1);
    return v;
  };
  // Both counters sit on an object of their own beside the views, so hiding a view doesn't
  // deactivate the counter component that writes to its label.
  engine::Object* friendsObject = Child(root, "Counters");
  window->friendsView = view("FriendsView", PlayerViewFriends::kTemplate,
                             friendsObject->AddComponent<NumberOfFriend>(), window->friendRows);
  window->blockView = view("BlockView", BlockView::kTemplate,
                           friendsObject->AddComponent<NumberOfBlock>(), window->blockRows);
  return *window;
}

}  // namespace daifugo
