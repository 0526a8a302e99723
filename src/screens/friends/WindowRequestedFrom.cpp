/*
 * Answers a received friend request. Accept and reject each raise the connecting overlay, call
 * FriendsManager and go on in OnAccepted() or OnRejected() once the result arrives; hold makes no
 * such call and closes at once. The callbacks hold a Ref to the window, so a result that arrives
 * after it is gone is dropped. Both result handlers lower the overlay before anything else and
 * touch the hold list only on success.
 */
#include "screens/friends/WindowRequestedFrom.h"

#include <stdexcept>
#include <string>

#include "foundation/ui/Dialog.h"
#include "foundation/ui/DialogConnecting.h"
#include "screens/friends/FriendsController.h"
#include "screens/friends/WindowNewFriend.h"
#include "social/BlockListManager.h"
#include "social/FriendNotificationManager.h"

namespace daifugo {
namespace {

// Both answers end here for a result that is neither Success nor ErrorOther; the text carries the
// enum's number.
[[noreturn]] void BadResult(FriendsManager::Result result) {
  throw std::invalid_argument("result=" + std::to_string(static_cast<int>(result)));
}

}  // namespace

void WindowRequestedFrom::OnButtonAccept() {
  if (DialogConnecting* overlay = connecting()) overlay->Open();
  engine::Ref<WindowRequestedFrom> self(this);
  FriendsManager::instance()->Accept(uniqueId(), [self](FriendsManager::Result result) {
    if (WindowRequestedFrom* window = self.get()) window->OnAccepted(result);
  });
}

void WindowRequestedFrom::OnAccepted(FriendsManager::Result result) {
  if (DialogConnecting* overlay = connecting()) overlay->Close(nullptr, true);
  switch (result) {
    case FriendsManager::Result::Success: {
      // Copied before Close(), because the new-friend window and the hold list still need them
      // afterwards.
      const std::string id = uniqueId(), name = userName(), friendCode = friendId();
      Close();
      if (FriendsController* controller = ctl()) {
        controller->windowNewFriend()->Open(id, name, friendCode);
      }
      // The request is settled, so an earlier hold on the same id has to go too.
      FriendNotificationManager::instance().RemoveHoldRequest(id);
      return;
    }
    case FriendsManager::Result::ErrorOther:
      ShowRefusal();
      return;
    default:
      BadResult(result);
  }
}

void WindowRequestedFrom::OnButtonReject() {
  if (DialogConnecting* overlay = connecting()) overlay->Open();
  engine::Ref<WindowRequestedFrom> self(this);
  FriendsManager::instance()->Reject(uniqueId(), [self](FriendsManager::Result result) {
    if (WindowRequestedFrom* window = self.get()) window->OnRejected(result);
  });
}

// ErrorOther returns early and other failures throw, so from the hold removal down the request is
// known to be rejected. This window stays open behind the question, because the Yes handler still
// reads uniqueId() from it.
void WindowRequestedFrom::OnRejected(FriendsManager::Result result) {
  if (DialogConnecting* overlay = connecting()) overlay->Close(nullptr, true);
  if (result == FriendsManager::Result::ErrorOther) {
    ShowRefusal();
    return;
  }
  if (result != FriendsManager::Result::Success) BadResult(result);
  FriendNotificationManager::instance().RemoveHoldRequest(uniqueId());
  Dialog* question = dialog();
  if (question == nullptr) return;
  engine::Ref<WindowRequestedFrom> self(this);
  question->Open(std::string(kBlockQuestion), true, true);
  question->skipAnimeYes = true;
  question->onButtonYes += [self] {
    WindowRequestedFrom* window = self.get();
    if (window == nullptr) return;
    BlockListManager::instance()->Add(
        window->uniqueId(), ConnectorExecBlack::Reason::Other, "",
        [self](bool ok) {
          // Closes only if the block went through; on false the window stays.
          if (WindowRequestedFrom* w = self.get(); w != nullptr && ok) w->Close();
        },
        window->connecting(), window->dialog());
  };
  // The rejection already stands at this point, so No has nothing to undo.
  question->onButtonNo += [self] {
    if (WindowRequestedFrom* window = self.get()) window->Close();
  };
}

// Serves both answers. The text is read from FriendsManager when the dialog opens, so this belongs
// directly in a result handler.
void WindowRequestedFrom::ShowRefusal() {
  Dialog* message = dialog();
  if (message == nullptr) return;
  engine::Ref<WindowRequestedFrom> self(this);
  message->Open(FriendsManager::instance()->errorMessage, false, true).onButtonOk += [self] {
    if (WindowRequestedFrom* window = self.get()) window->Close();
  };
}

// FriendsManager is not called, so the request remains unanswered; accepting or rejecting it later
// takes the id off the hold list again.
void WindowRequestedFrom::OnButtonHold() {
  FriendNotificationManager::instance().AddHoldRequest(uniqueId());
  Close();
}

void WindowRequestedFrom::Build(engine::Object& root) {
  auto* window = root.AddComponent<WindowRequestedFrom>();
  engine::Object& frame = BuildFrame(root, *window, "友達申請が届いています。", 460);
  engine::Ref<WindowRequestedFrom> self(window);
  AddButton(frame, "ButtonAccept", "button_green", "承認", -185, -150, [self] {
    if (self) self->OnButtonAccept();
  });
  AddButton(frame, "ButtonReject", "button_red", "拒否", 0, -150, [self] {
    if (self) self->OnButtonReject();
  });
  AddButton(
      frame, "ButtonHold", "button_gray", "保留", 185, -150,
      [self] {
        if (self) self->OnButtonHold();
      },
      true);
}

}  // namespace daifugo
