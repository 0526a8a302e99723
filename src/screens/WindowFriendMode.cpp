/*
 * Builds the friend-match window and turns its buttons into lobby loads on the title controller.
 * Build wires each button to the component and leaves the window hidden until Open. The friends
 * choice first checks the friend list and answers with the scene's shared dialog when it is empty.
 */
#include "screens/WindowFriendMode.h"

#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "foundation/Utility.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/TemplateCache.h"
#include "foundation/ui/UiBuild.h"
#include "screens/title/TitleController.h"
#include "social/FriendsManager.h"

namespace daifugo {

void WindowFriendMode::Awake() {
  // A controller assigned beforehand is kept; the tag lookup only fills an empty reference.
  if (!ctl) ctl = Utility::FindWithTag<TitleController>();
}

void WindowFriendMode::OnButtonPassword() {
  if (TitleController* title = ctl.get()) title->LoadLobby(services::LobbyMode::Password);
}

void WindowFriendMode::OnButtonFriends() {
  FriendsManager* friends = FriendsManager::instance();
  // A missing manager is treated like an empty friend list. Without a template cache or dialog the
  // tap simply has no effect.
  if (friends == nullptr || friends->friends.empty()) {
    TemplateCache* cache = TemplateCache::OfScene();
    if (Dialog* d = cache != nullptr ? cache->Get<Dialog>() : nullptr) {
      // The dialog is shared, so handlers left by an earlier use are dropped before it opens.
      d->onButtonOk.Clear();
      d->Open(std::string(kNoFriendMessage), false);
    }
    return;
  }
  if (TitleController* title = ctl.get()) title->LoadLobby(services::LobbyMode::Friends);
}

WindowFriendMode& WindowFriendMode::Build(engine::Object& root) {
  using namespace uibuild;
  // Over the carousel that opens it (80), under the scene's message box that answers it.
  root.AddComponent<engine::ui::Panel>()->depth = kDepth;
  SpriteChild(root, "Bg", "ui", "black", 640, 1136, 30)->SetColor({0, 0, 0, 0.6f});
  SpriteChild(root, "Frame", "ui", "dialog_window", 520, 520, 31);
  LabelChild(root, "Title", "友達と対戦", 32, 400, 50, 32, 0, 200)->SetColor(kTextDark);
  // Added before the buttons, whose handlers capture this pointer.
  auto* window = root.AddComponent<WindowFriendMode>();
  ButtonChild(root, "ButtonFriends", "button_blue", "友達登録済みのプレイヤーと対戦", 440, 96, 32,
              0, 80, [window] { window->OnButtonFriends(); });
  ButtonChild(root, "ButtonPassword", "button_orange", "合言葉を決めて対戦", 440, 96, 32, 0, -40,
              [window] { window->OnButtonPassword(); });
  ButtonChild(root, "ButtonBack", "button_gray", "戻る", 200, 72, 32, 0, -170,
              [window] { window->OnButtonBack(); });
  root.SetActive(false);
  return *window;
}

}  // namespace daifugo
