/*
 * Offers a friend request, a block or a way back for one player. OpenFound and OpenHistory fill
 * the card and then call Show, which sets the text and prepares the RequestFriend component with
 * its two callbacks. The request button hands over to that component, and its result returns
 * through OnResult to the scene's dialog. The stored back action is used up by going back or is
 * handed on to the block reason window.
 */
#include "screens/friends/WindowFriendRequest.h"

#include "foundation/ui/Dialog.h"
#include "foundation/ui/DialogConnecting.h"
#include "screens/friends/FriendsController.h"
#include "screens/friends/WindowBlockReason.h"

namespace daifugo {

void WindowFriendRequest::Show(std::string_view text, std::function<void()> back) {
  onBack = std::move(back);
  if (engine::ui::Label* label = message.get()) label->SetText(std::string(text));
  if (RequestFriend* request = requestFriend.get()) {
    engine::Ref<WindowFriendRequest> self(this);
    // The overlay is supplied as a function, so the controller is looked up when the component
    // asks for it and not at opening time.
    request->Open(
        [self]() -> DialogConnecting* {
          WindowFriendRequest* window = self.get();
          return window != nullptr ? window->connecting() : nullptr;
        },
        [self](FriendsManager::Result result) {
          if (WindowFriendRequest* window = self.get()) window->OnResult(result);
        });
  }
}

void WindowFriendRequest::OpenFound(const FriendInfoRv& found, std::function<void()> back) {
  // The card is filled before Show prepares the request component, which shares this card.
  Open(found.uniqueId, found.name, found.friendId);
  Show(kFoundMessage, std::move(back));
}

void WindowFriendRequest::OpenHistory(const std::string& uniqueId, const std::string& userName,
                                      const std::string& friendId, std::function<void()> back) {
  Open(uniqueId, userName, friendId);
  Show(kHistoryMessage, std::move(back));
}

void WindowFriendRequest::OnButtonRequest() {
  if (RequestFriend* request = requestFriend.get()) request->OnButtonRequest();
}

void WindowFriendRequest::OnResult(FriendsManager::Result result) {
  const std::string text = RequestFriend::GetMessageOfResult(result, *FriendsManager::instance());
  Dialog* dialogNow = dialog();
  // With no dialog the result isn't shown and the window stays open.
  if (dialogNow == nullptr) return;
  engine::Ref<WindowFriendRequest> self(this);
  // The window closes only when the user presses OK, whatever the result was, and the back action
  // isn't run on this path.
  dialogNow->Open(text, false, true).onButtonOk += [self] {
    if (WindowFriendRequest* window = self.get()) window->Close();
  };
}

void WindowFriendRequest::OnButtonBack() {
  Close();
  // The member is emptied before the call, so a back action that reopens this window can set a new
  // one, and a second press finds nothing to run.
  std::function<void()> back = std::move(onBack);
  onBack = nullptr;
  if (back) back();
}

void WindowFriendRequest::OnButtonBlock() {
  // Copies are taken because the getters return references reached through the card, and the
  // values are used after Close.
  const std::string id = uniqueId(), name = userName(), friendCode = friendId();
  // Ownership of the back action passes to the reason window, so cancelling there leads to where
  // this window would have returned.
  std::function<void()> back = std::move(onBack);
  onBack = nullptr;
  Close();
  if (FriendsController* controller = ctl()) {
    controller->windowBlockReason()->Open(id, name, friendCode, std::move(back));
  }
}

void WindowFriendRequest::Build(engine::Object& root) {
  auto* window = root.AddComponent<WindowFriendRequest>();
  engine::Object& frame = BuildFrame(root, *window, "", 460);
  // Both references name the same label, which was built empty and gets its text from Show at each
  // opening.
  window->message = window->messageLabel;
  auto* request = root.AddComponent<RequestFriend>();
  // The component works on the window's own card, so it sees the player that Open last put there.
  request->playerView = window->playerView;
  window->requestFriend = request;
  engine::Ref<WindowFriendRequest> self(window);
  AddButton(
      frame, "ButtonBack", "button_gray", "戻る", -185, -150,
      [self] {
        if (self) self->OnButtonBack();
      },
      true);
  AddButton(frame, "ButtonBlock", "button_red", "ブロック", 0, -150, [self] {
    if (self) self->OnButtonBlock();
  });
  AddButton(frame, "ButtonRequest", "button_green", "友達申請", 185, -150, [self] {
    if (self) self->OnButtonRequest();
  });
}

}  // namespace daifugo
