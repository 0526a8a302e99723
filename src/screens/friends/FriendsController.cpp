/*
 * Builds the Friends scene and runs its flow. BuildScene wires the controller, its TemplateCache,
 * the own card and the lists; Start then fills the card and starts ShowNotices, a coroutine that
 * reloads the friends list under the connecting overlay, shows the queued notices one by one and
 * finally offers the push opt-in. Windows come from Window<T>(), so RegisterTemplates must have
 * run before they are asked for. The waits hold Ref handles, because a window can be destroyed
 * while the coroutine is suspended.
 */
#include "screens/friends/FriendsController.h"

#include <stdexcept>

#include "engine/Object.h"
#include "engine/Templates.h"
#include "engine/sdk/ShareSheet.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "foundation/TextFormat.h"
#include "foundation/ui/BackkeyBinding.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/DialogConnecting.h"
#include "foundation/ui/SceneRoot.h"
#include "foundation/ui/ScreenFitters.h"
#include "foundation/ui/UiBuild.h"
#include "screens/friends/BlockView.h"
#include "screens/friends/PlayerViewFriends.h"
#include "screens/friends/WindowBlockDitail.h"
#include "screens/friends/WindowBlockReason.h"
#include "screens/friends/WindowFriendBlockList.h"
#include "screens/friends/WindowFriendDitail.h"
#include "screens/friends/WindowFriendRequest.h"
#include "screens/friends/WindowNewFriend.h"
#include "screens/friends/WindowRequestedFrom.h"
#include "screens/friends/WindowRequestedTo.h"
#include "screens/friends/WindowSearch.h"
#include "screens/friends/WindowSearchFriendTitle.h"
#include "server/IconCache.h"
#include "server/URLDefinition.h"
#include "services/Account.h"
#include "services/GameServer.h"
#include "services/PushNotifications.h"
#include "services/Screens.h"
#include "services/Services.h"
#include "social/BlockListManager.h"
#include "social/FriendNotificationManager.h"
#include "social/FriendsManager.h"

namespace daifugo {
namespace {

// The type name is the key, and the check makes a repeated registration do nothing.
template <class T>
void RegisterWindow() {
  const std::string& name = TypeNameOf<T>();
  if (!engine::Templates::Exists(name)) engine::Templates::Register(name, &T::Build);
}

// A destroyed window leaves a null Ref and counts as not shown, which ends the waits in
// ShowNotices instead of blocking them forever.
bool Shown(const engine::Component* c) {
  return c != nullptr && c->object().activeSelf();
}

}  // namespace

// Null once the scene's cache is gone. Asking for a window makes it if needed, so code that only
// wants to know whether one is there asks cache->Exists first.
template <class T>
T* FriendsController::Window() {
  TemplateCache* templates = cache.get();
  return templates != nullptr ? templates->Get<T>() : nullptr;
}

WindowSearch* FriendsController::windowSearch() {
  return Window<WindowSearch>();
}
WindowNewFriend* FriendsController::windowNewFriend() {
  return Window<WindowNewFriend>();
}
WindowFriendRequest* FriendsController::windowRequest() {
  return Window<WindowFriendRequest>();
}
WindowRequestedFrom* FriendsController::windowRequestedFrom() {
  return Window<WindowRequestedFrom>();
}
WindowRequestedTo* FriendsController::windowRequestedTo() {
  return Window<WindowRequestedTo>();
}
WindowFriendDitail* FriendsController::windowFriendDitail() {
  return Window<WindowFriendDitail>();
}
WindowBlockDitail* FriendsController::windowBlockDitail() {
  return Window<WindowBlockDitail>();
}
WindowBlockReason* FriendsController::windowBlockReason() {
  return Window<WindowBlockReason>();
}
Dialog* FriendsController::dialog() {
  return Window<Dialog>();
}
DialogConnecting* FriendsController::connecting() {
  return Window<DialogConnecting>();
}

void FriendsController::Start() {
  if (PlayerView* own = userInfo.get()) own->SetPlayerOwn();
  // Kept in a member so that the coroutine's task lives beyond this call.
  noticeLoop = ShowNotices();
}

// Works from the front of the queue until it is empty. A notice is removed only after its windows
// have closed, so one interrupted earlier stays queued.
engine::Task FriendsController::ShowNotices() {
  const engine::Ref<DialogConnecting> overlay(connecting());
  overlay->Open(true);
  engine::Task reload = FriendsManager::instance()->ReloadFrinedsList();
  co_await reload;
  // Awaited so that the first notice opens after the overlay has closed.
  engine::Task closing = overlay->CloseTask();
  co_await closing;
  FriendNotificationManager& notices = FriendNotificationManager::instance();
  while (!notices.notifications.empty()) {
    // A copy, because the queue can change while the coroutine waits; person refers into this
    // copy, and Remove needs it at the end.
    const FriendNotification notice = notices.notifications.front();
    const FriendInfoRv& person = notice.friend_;
    switch (notice.type) {
      case FriendNotification::Type::RequestedFrom: {
        WindowRequestedFrom* window = windowRequestedFrom();
        window->Open(person.uniqueId, person.name, person.friendId);
        engine::Ref<WindowRequestedFrom> shown(window);
        {
          engine::Until ready([shown] { return !Shown(shown.get()); });
          co_await ready;
        }
        {
          // The overlay can still be up after the request window has closed; follow-up windows are
          // looked for only once it is hidden.
          engine::Until ready([overlay] { return !Shown(overlay.get()); });
          co_await ready;
        }
        // Exists is asked first because windowNewFriend() would create the window just to wait for
        // it.
        if (cache->Exists<WindowNewFriend>()) {
          engine::Ref<WindowNewFriend> next(windowNewFriend());
          {
            engine::Until ready([next] { return !Shown(next.get()); });
            co_await ready;
          }
        }
        if (cache->Exists<Dialog>()) {
          engine::Ref<Dialog> message(dialog());
          // Both must be hidden at the same moment, so an overlay that is still up also holds back
          // the next notice.
          co_await engine::Until(
              [message, overlay] { return !Shown(message.get()) && !Shown(overlay.get()); });
        }
        break;
      }
      case FriendNotification::Type::NewFriend: {
        engine::Ref<WindowNewFriend> window(windowNewFriend());
        window->Open(person.uniqueId, person.name, person.friendId);
        {
          engine::Until ready([window] { return !Shown(window.get()); });
          co_await ready;
        }
        break;
      }
      default:
        throw std::invalid_argument("type=" + std::to_string(static_cast<int>(notice.type)));
    }
    // Without this the loop would show the same notice again and never end.
    notices.Remove(notice);
  }
  // The push opt-in is offered once the notices are shown.
  if (services::Services::Notifications().CheckDispConfirmRegist()) {
    engine::Task prompt = services::Services::Notifications().DispConfirmRegist(*dialog());
    co_await prompt;
  }
}

void FriendsController::OnButtonSearch() {
  if (WindowSearch* window = windowSearch()) window->Open();
}

// The values fill {0}, {1} and {2} in this order: name, spaced id, address. Keep the list in step
// with kInviteFormat.
std::string FriendsController::InviteText(const std::string& userName, const std::string& friendId,
                                          const std::string& url) {
  return TextFormat::Fill(kInviteFormat, {userName, PlayerView::InsertSpace(friendId), url});
}

// The account is read at each tap, so the text carries the name and id as they are then.
void FriendsController::OnButtonInvite() {
  const services::Account own = services::Services::Server().OwnAccount();
  engine::sdk::ShareSheet::Share(
      InviteText(own.userName, own.friendId, URLDefinition::REDIRECT_URL()));
}

// Undoes the SetBlock(id, false) done by BlockView, for the whole block list and not only the rows
// that were filled, before the next scene is loaded.
void FriendsController::OnButtonBack() {
  // The block list showed the real icons; everywhere else a blocked player has the block icon.
  if (IconCache* icons = IconCache::instance()) {
    for (const BlockListManager::PlayerInfo& p : BlockListManager::instance()->playerInfos) {
      icons->SetBlock(p.uniqueId, true);
    }
  }
  services::Services::Screen().LoadLevel("Title", false, false);
}

void FriendsController::RegisterTemplates() {
  PlayerViewFriends::RegisterTemplate();
  BlockView::RegisterTemplate();
  RegisterWindow<WindowSearch>();
  RegisterWindow<WindowNewFriend>();
  RegisterWindow<WindowFriendRequest>();
  RegisterWindow<WindowRequestedFrom>();
  RegisterWindow<WindowRequestedTo>();
  RegisterWindow<WindowFriendDitail>();
  RegisterWindow<WindowBlockDitail>();
  RegisterWindow<WindowBlockReason>();
  RegisterWindow<WindowSearchFriendTitle>();
}

// The controller's cache must be set before Start runs, since ShowNotices opens the overlay from
// it at once.
void FriendsController::BuildScene() {
  using namespace uibuild;
  engine::Object* uiRoot = &SceneRoot::BuildUi();
  auto* controller = &SceneRoot::BuildController<FriendsController>("FriendsController");
  controller->cache = controller->object().AddComponent<TemplateCache>();
  // The buttons sit under the UI root, not under the controller, so their callbacks hold a Ref and
  // do nothing once the controller is gone.
  engine::Ref<FriendsController> self(controller);

  engine::ui::Sprite* background = SpriteChild(*uiRoot, "Background", "ui", "white", 640, 1136, 0);
  background->SetColor(engine::Color::FromBytes(38, 50, 64));
  SpriteChild(*uiRoot, "Title", "screens", "subtitle_friend_list", 320, 72, 1, 0, 510);
  engine::Object* own = Child(*uiRoot, "UserInfo", 0, 400);
  PlayerView::Build(*own);
  controller->userInfo = own->GetComponent<PlayerView>();
  ButtonChild(*uiRoot, "ButtonSearch", "button_orange", "友達検索", 280, 80, 2, -148, 290, [self] {
    if (self) self->OnButtonSearch();
  });
  ButtonChild(*uiRoot, "ButtonInvite", "button_green", "友達を招待", 280, 80, 2, 148, 290, [self] {
    if (self) self->OnButtonInvite();
  });
  WindowFriendBlockList& list =
      WindowFriendBlockList::Build(*Child(*uiRoot, "WindowFriendBlockList", 0, 190));
  list.ctl = controller;
  controller->windowFriendBlockList = &list;
  ButtonChild(*uiRoot, "ButtonBack", "button_gray", "戻る", 220, 80, 2, 0, -510,
              [self] {
                if (self) self->OnButtonBack();
              })
      ->object()
      .AddComponent<BackkeyBinding>();
  ScreenFitters::FitBelowBanner(*uiRoot, &background->object());
}

}  // namespace daifugo
