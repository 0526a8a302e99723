/*
 * Takes back a friend request that still awaits its answer. OnButtonCancel() only asks; Yes starts
 * Withdraw(), a coroutine that raises the overlay, awaits the cancellation and then reports the
 * outcome in a second dialog.
 */
#include "screens/friends/WindowRequestedTo.h"

#include <memory>
#include <optional>
#include <string>

#include "foundation/ui/Dialog.h"
#include "foundation/ui/DialogConnecting.h"
#include "screens/friends/FriendResultText.h"
#include "social/FriendsManager.h"

namespace daifugo {

void WindowRequestedTo::OnButtonCancel() {
  Dialog* question = dialog();
  if (question == nullptr) return;
  engine::Ref<WindowRequestedTo> self(this);
  question->Open(std::string(kQuestion), true);
  question->skipAnimeYes = true;
  question->onButtonYes += [self] {
    if (WindowRequestedTo* window = self.get()) window->Withdraw();
  };
}

engine::Task WindowRequestedTo::Withdraw() {
  DialogConnecting* overlay = connecting();
  if (overlay != nullptr) overlay->Open(true);
  // Shared with the callback, which can therefore write its result even if this coroutine is
  // already gone. It stays empty when the task ends without calling back, and then no message
  // appears.
  auto answer = std::make_shared<std::optional<FriendsManager::Result>>();
  engine::Task cancel = FriendsManager::instance()->CancelRequest(
      uniqueId(), [answer](FriendsManager::Result r) { *answer = r; });
  co_await cancel;
  if (overlay != nullptr) overlay->Close(nullptr, true);
  if (!*answer) co_return;
  const std::string text = FriendResultText::Of(**answer, std::string(kWithdrawn));
  if (Dialog* message = dialog()) {
    engine::Ref<WindowRequestedTo> self(this);
    // OK closes the window whatever the result was, not only after a successful withdrawal.
    message->Open(text, false, true).onButtonOk += [self] {
      if (WindowRequestedTo* window = self.get()) window->Close();
    };
  }
}

void WindowRequestedTo::Build(engine::Object& root) {
  auto* window = root.AddComponent<WindowRequestedTo>();
  engine::Object& frame = BuildFrame(root, *window, "友達申請中です。", 460);
  engine::Ref<WindowRequestedTo> self(window);
  AddButton(
      frame, "ButtonBack", "button_gray", "戻る", -110, -150,
      [self] {
        if (self) self->OnButtonBack();
      },
      true);
  AddButton(frame, "ButtonCancel", "button_red", "申請取消", 110, -150, [self] {
    if (self) self->OnButtonCancel();
  });
}

}  // namespace daifugo
