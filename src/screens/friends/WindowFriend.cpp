/*
 * Supplies the shared parts of the windows that show one person. A derived Build calls BuildFrame
 * first and adds its buttons to the returned object; afterwards Open and Close only toggle the
 * root's active state. The person's details are read back from the card, and the dialog and
 * overlay are reached through the controller.
 */
#include "screens/friends/WindowFriend.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "foundation/Utility.h"
#include "foundation/ui/BackkeyBinding.h"
#include "foundation/ui/ModalFrame.h"
#include "foundation/ui/UiBuild.h"
#include "screens/friends/FriendsController.h"

namespace daifugo {
namespace {

const std::string& Empty() {
  // The getters return references, so the fallback for a missing card needs storage that outlives
  // the call.
  static const std::string empty;
  return empty;
}

}  // namespace

void WindowFriend::Open(const std::string& uniqueId, const std::string& userName,
                        const std::string& friendId) {
  object().SetActive(true);
  if (PlayerView* card = playerView.get()) card->SetPlayer(uniqueId, userName, friendId);
}

void WindowFriend::Close() {
  object().SetActive(false);
}

// The result refers to data reached through the card, so copy it if it is needed after the card
// may have been refilled.
const std::string& WindowFriend::uniqueId() const {
  return playerView ? playerView->uniqueId() : Empty();
}

const std::string& WindowFriend::userName() const {
  return playerView ? playerView->playerName() : Empty();
}

const std::string& WindowFriend::friendId() const {
  return playerView ? playerView->friendId() : Empty();
}

FriendsController* WindowFriend::ctl() {
  // The lookup is repeated while the reference is empty, so a failed search is not remembered and
  // a lost controller is searched for again.
  if (!ctl_) ctl_ = Utility::FindWithTag<FriendsController>();
  return ctl_.get();
}

// Null when no controller is found, so callers have to test the result.
Dialog* WindowFriend::dialog() {
  FriendsController* controller = ctl();
  return controller != nullptr ? controller->dialog() : nullptr;
}

DialogConnecting* WindowFriend::connecting() {
  FriendsController* controller = ctl();
  return controller != nullptr ? controller->connecting() : nullptr;
}

engine::Object& WindowFriend::BuildFrame(engine::Object& root, WindowFriend& window,
                                         const std::string& message, int height) {
  using namespace uibuild;
  const ModalFrame frame =
      ModalFrame::Build(root, {.depth = kDepth, .dimAlpha = 0.6f, .width = 580, .height = height});
  // Offsets are measured from the window's centre. A height of 460 gives top 230, with the message
  // at 150 and the card at 30; a height of 600 puts them at 220 and 100.
  const float top = static_cast<float>(height) / 2;
  engine::ui::Label* text =
      LabelChild(*frame.window, "Message", message, 28, 520, 96, 2, 0, top - 80);
  text->SetColor(kTextDark);
  window.messageLabel = text;
  engine::Object* card = Child(*frame.window, "Player", 0, top - 200);
  PlayerView::Build(*card);
  window.playerView = card->GetComponent<PlayerView>();
  // Hiding comes last, once the frame and card are in place; callers still add their buttons to
  // the hidden window.
  root.SetActive(false);
  return *frame.window;
}

void WindowFriend::AddButton(engine::Object& window, const std::string& name,
                             const std::string& sprite, const std::string& caption, float x,
                             float y, std::function<void()> onClick, bool backKey) {
  engine::ui::Button* button =
      uibuild::ButtonChild(window, name, sprite, caption, 170, 80, 3, x, y, std::move(onClick));
  if (backKey) button->object().AddComponent<BackkeyBinding>();
}

}  // namespace daifugo
