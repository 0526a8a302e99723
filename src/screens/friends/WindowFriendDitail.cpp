/*
 * Shows a confirmed friend and ends the friendship after a yes in the scene's dialog. Control goes
 * from OnButtonDelete through the yes handler to EndFriendship, which closes this window, covers
 * the scene with the connecting overlay and reports the manager's result in the dialog.
 */
#include "screens/friends/WindowFriendDitail.h"

#include <string>

#include "foundation/ui/Dialog.h"
#include "foundation/ui/DialogConnecting.h"
#include "screens/friends/FriendResultText.h"
#include "screens/friends/FriendsController.h"

namespace daifugo {

void WindowFriendDitail::OnButtonDelete() {
  Dialog* question = dialog();
  // Without a dialog the question can't be asked, so nothing is removed.
  if (question == nullptr) return;
  engine::Ref<WindowFriendDitail> self(this);
  question->Open(std::string(kQuestion), true);
  question->skipAnimeYes = true;
  question->onButtonYes += [self] {
    if (WindowFriendDitail* window = self.get()) window->EndFriendship();
  };
}

// The id is copied because uniqueId() returns a reference reached through the card, while the
// request is made after the window has closed.
void WindowFriendDitail::EndFriendship() {
  // The window goes first; the rest runs on the scene's controller, which outlives it.
  const std::string id = uniqueId();
  engine::Ref<FriendsController> controller(ctl());
  Close();
  // With no controller the window is already closed, but no removal is sent.
  if (!controller) return;
  if (DialogConnecting* overlay = controller->connecting()) overlay->Open(true);
  // The callback holds only the controller's Ref and the copied id is passed by argument, so the
  // result can be handled without this window.
  FriendsManager::instance()->Remove(id, [controller](FriendsManager::Result result) {
    FriendsController* c = controller.get();
    if (c == nullptr) return;
    // The overlay is closed before the message opens, because it is drawn above the dialog and
    // would cover the text.
    if (DialogConnecting* overlay = c->connecting()) overlay->Close(nullptr, true);
    const std::string text = FriendResultText::Of(result, std::string(kRemoved));
    if (Dialog* message = c->dialog()) message->Open(text, false, true);
  });
}

void WindowFriendDitail::Build(engine::Object& root) {
  auto* window = root.AddComponent<WindowFriendDitail>();
  engine::Object& frame = BuildFrame(root, *window, "友達です。", 460);
  engine::Ref<WindowFriendDitail> self(window);
  AddButton(
      frame, "ButtonBack", "button_gray", "戻る", -110, -150,
      [self] {
        if (self) self->OnButtonBack();
      },
      true);
  AddButton(frame, "ButtonDelete", "button_red", "友達解除", 110, -150, [self] {
    if (self) self->OnButtonDelete();
  });
}

}  // namespace daifugo
