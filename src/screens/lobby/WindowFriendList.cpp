/*
 * Builds one row per friend when the window starts, then keeps the rows' permission flags, the
 * controller's selection, and the counter with its two bulk buttons in step. A row reports a
 * change by a message that carries its object name, and the window finds the row by that name.
 * Single changes go from the row to the controller; bulk changes are written to the controller and
 * the rows in one pass. Going on to the rule confirmation needs at least one permitted row, while
 * going back has no condition.
 */
#include "screens/lobby/WindowFriendList.h"

#include <cstdio>

#include "engine/ui/Button.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"
#include "foundation/Utility.h"
#include "foundation/ui/CreateTemplate.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/ScrollThumb.h"
#include "foundation/ui/UiBuild.h"
#include "screens/FriendPickerRows.h"
#include "screens/lobby/LobbyController.h"
#include "screens/lobby/LobbyTexts.h"
#include "social/FriendViewLobby.h"
#include "social/FriendsManager.h"

namespace daifugo::lobby {
namespace {

// Pads the index to four digits, so 7 gives "0007" and text order matches list order up to 9999.
// OnMessage finds a row by this name, so two rows must not share one.
std::string RowName(std::size_t index) {
  char name[16];
  std::snprintf(name, sizeof name, "%04zu", index);
  return name;
}

}  // namespace

void WindowFriendList::OnStart() {
  started = true;
  LobbyController* c = ctl();
  FriendsManager* friends = FriendsManager::instance();
  engine::Object* parent = rootFriendViews.get();
  if (c != nullptr && friends != nullptr && parent != nullptr) {
    for (const FriendInfoRv& f : friends->friends) {
      auto* row = CreateTemplate::Create<FriendViewLobby>(parent, FriendViewLobby::kTemplate);
      // The size is read before the row is added, so the name equals the row's index in
      // friendViews; the first row is "0000".
      row->object().SetName(RowName(friendViews.size()));
      friendViews.emplace_back(row);
      // The starting permission comes from the controller's selection, so a choice already held
      // there shows in the new row.
      row->SetFriend(f, c->IsSelection(&f), &object());
    }
  }
  // The grid places the new rows first, so that the scroll view resets and sizes its bars for the
  // final layout.
  if (engine::ui::Grid* grid = friendsGrid.get()) grid->Reposition();
  if (engine::ui::ScrollView* view = scrollView.get()) {
    view->ResetPosition();
    view->UpdateScrollbars();
  }
  // Runs even when no rows could be made; the counter then reads "0/0" and both bulk buttons are
  // disabled.
  UpdateSelectedNum();
}

void WindowFriendList::OnMessage(std::string_view method, std::string_view argument) {
  if (method != FriendViewLobby::kNotifyMessage) return;
  for (const engine::Ref<FriendViewLobby>& ref : friendViews) {
    // A row whose reference is empty is skipped, and a name that matches no row changes nothing.
    if (FriendViewLobby* row = ref.get(); row != nullptr && row->object().name() == argument) {
      NotifyChangePermission(*row);
      return;
    }
  }
}

// The row's flag must already hold the new state, because it is copied to the controller as it
// stands. Without a controller the counter still follows the rows.
void WindowFriendList::NotifyChangePermission(FriendViewLobby& row) {
  if (LobbyController* c = ctl()) c->SetFriendsSelection(row.friendInfo, row.permissionFlag);
  UpdateSelectedNum();
}

// Counts from the rows' own flags, not from the controller, so a row must be updated before the
// count is taken.
int WindowFriendList::SelectedCount() const {
  int count = 0;
  for (const engine::Ref<FriendViewLobby>& ref : friendViews) {
    if (const FriendViewLobby* row = ref.get(); row != nullptr && row->permissionFlag) ++count;
  }
  return count;
}

void WindowFriendList::UpdateSelectedNum() {
  const int selected = SelectedCount();
  const int all = static_cast<int>(friendViews.size());
  if (engine::ui::Label* l = selectedNum.get()) {
    l->SetText(std::to_string(selected) + "/" + std::to_string(all));
  }
  // With 3 of 10 chosen both buttons work; 0 of 10 leaves just select-all, 10 of 10 just
  // select-none. With no rows neither comparison holds and both are off.
  if (engine::Object* b = buttonSellectAll.get()) SetButtonEnabled(*b, selected < all);
  if (engine::Object* b = buttonSellectNone.get()) SetButtonEnabled(*b, selected > 0);
}

void WindowFriendList::SetButtonEnabled(engine::Object& button, bool enabled) {
  const engine::Color colour =
      enabled ? engine::Color::White() : engine::Color{0.5f, 0.5f, 0.5f, 1};
  Utility::ActionAllChildren(button, [&colour](engine::Object& o) {
    if (o.name() == "Add") return;
    if (auto* widget = o.GetComponent<engine::ui::Widget>()) widget->SetColor(colour);
  });
  // The tint changes the look alone; this switch is what makes the button accept or ignore
  // touches.
  Utility::SetCollision(button, enabled);
}

void WindowFriendList::OnButtonBack() {
  LobbyController* c = ctl();
  if (c == nullptr) return;
  c->CloseFriendList();
  c->OpenRoomList();
}

void WindowFriendList::OnButtonNext() {
  LobbyController* c = ctl();
  if (c == nullptr) return;
  if (SelectedCount() == 0) {
    if (Dialog* d = dialog()) {
      // The dialog comes from the controller and is shared, so OK handlers left by an earlier use
      // are removed before it opens with this message.
      d->onButtonOk.Clear();
      d->Open(std::string(LobbyTexts::kNoFriendSelected), false);
    }
    return;
  }
  c->CloseFriendList();
  c->OpenConfirmRule();
}

void WindowFriendList::OnButtonSelectAll() {
  if (LobbyController* c = ctl()) c->SetFriendsSelectionAll(true);
  for (const engine::Ref<FriendViewLobby>& ref : friendViews) {
    if (FriendViewLobby* row = ref.get()) row->SetPermission(true);
  }
  // The flags are all set by now, so a single recount after the loop is enough.
  UpdateSelectedNum();
}

void WindowFriendList::OnButtonSelectNone() {
  if (LobbyController* c = ctl()) c->SetFriendsSelectionAll(false);
  for (const engine::Ref<FriendViewLobby>& ref : friendViews) {
    if (FriendViewLobby* row = ref.get()) row->SetPermission(false);
  }
  UpdateSelectedNum();
}

WindowFriendList& WindowFriendList::Build(engine::Object& root) {
  using namespace uibuild;
  auto* window = root.AddComponent<WindowFriendList>();
  // The template must be registered before OnStart creates rows from it by name.
  FriendViewLobby::RegisterTemplate();
  constexpr float kTop = 230;
  constexpr float kHeight = 520;
  const FriendPickerRows list = FriendPickerRows::Build(root, kTop, kHeight);
  window->scrollView = list.view;
  // The vertical bar beside the rows, shown only while they are taller than the list.
  window->scrollBar = &ScrollThumb::Build(root, *list.view, 314, kTop, kHeight, 4);
  window->rootFriendViews = list.rows;
  window->friendsGrid = list.grid;
  engine::ui::Label* counter = LabelChild(root, "SelectedNum", "", 30, 200, 50, 3, 0, 270);
  window->selectedNum = counter;
  window->buttonSellectAll =
      &ButtonChild(root, "ButtonSellectAll", "button_blue", "全て選択", 240, 76, 3, -150, -345,
                   [window] { window->OnButtonSelectAll(); })
           ->object();
  window->buttonSellectNone =
      &ButtonChild(root, "ButtonSellectNone", "button_blue", "全て解除", 240, 76, 3, 150, -345,
                   [window] { window->OnButtonSelectNone(); })
           ->object();
  ButtonChild(root, "ButtonBack", "button_gray", "戻る", 220, 80, 3, -150, -440,
              [window] { window->OnButtonBack(); });
  ButtonChild(root, "ButtonNext", "button_orange", "次へ", 220, 80, 3, 150, -440,
              [window] { window->OnButtonNext(); });
  return *window;
}

}  // namespace daifugo::lobby
