/*
 * Runs the player pop-up as a small state machine over one set of widgets. Open starts it in Idle
 * and OpenBlock in ConfirmBlock; SetState then decides which buttons and which question are
 * visible. Yes hands the row to GameResultController according to the state, while No depends on
 * the mode the pop-up was opened in. The widgets are reached through Refs, and the handlers check
 * the row and the controller before using them.
 */
#include "screens/records/WindowPlayerDitail.h"

#include <string>

#include "engine/ui/Button.h"
#include "foundation/Utility.h"
#include "foundation/ui/BackkeyBinding.h"
#include "foundation/ui/ModalFrame.h"
#include "foundation/ui/UiBuild.h"
#include "screens/records/GameResultController.h"
#include "screens/records/PlayerViewGameResult.h"

namespace daifugo {

void WindowPlayerDitail::Show(PlayerViewGameResult& row, Mode opened) {
  view = &row;
  mode = opened;
  object().SetActive(true);
  if (PlayerView* card = playerView.get()) card->SetPlayer(row.uniqueId(), row.playerName(), "");
}

void WindowPlayerDitail::Open(PlayerViewGameResult& row) {
  Show(row, Mode::FriendOrBlock);
  SetState(State::Idle);
}

void WindowPlayerDitail::OpenBlock(PlayerViewGameResult& row) {
  Show(row, Mode::Block);
  SetState(State::ConfirmBlock);
}

// The two button groups exclude each other: Idle shows friend, block and back, and both confirm
// states show yes and no. In Idle neither condition below matches, so the message is cleared.
void WindowPlayerDitail::SetState(State next) {
  state = next;
  const bool idle = state == State::Idle;
  for (engine::Object* b : {buttonFriend.get(), buttonBlock.get(), buttonBack.get()}) {
    if (b != nullptr) b->SetActive(idle);
  }
  for (engine::Object* b : {buttonYes.get(), buttonNo.get()}) {
    if (b != nullptr) b->SetActive(!idle);
  }
  std::string_view text;
  if (state == State::ConfirmFriend) text = kConfirmFriend;
  if (state == State::ConfirmBlock) text = kConfirmBlock;
  if (engine::ui::Label* l = label.get()) l->SetText(std::string(text));
}

void WindowPlayerDitail::OnButtonFriend() {
  SetState(State::ConfirmFriend);
}

void WindowPlayerDitail::OnButtonBlock() {
  SetState(State::ConfirmBlock);
}

void WindowPlayerDitail::OnButtonYes() {
  auto* controller = Utility::FindWithTag<GameResultController>();
  PlayerViewGameResult* row = view.get();
  // The state picks the action, so one Yes button serves both questions. If the row or the
  // controller has gone, nothing is sent and the pop-up just closes.
  if (controller != nullptr && row != nullptr) {
    if (state == State::ConfirmFriend) controller->SendFriend(*row);
    if (state == State::ConfirmBlock) controller->OpenBlockReason(*row);
  }
  Destroy();
}

void WindowPlayerDitail::OnButtonNo() {
  // In Block mode the question was the first thing shown, so there is no choice to return to and
  // No closes the pop-up. Otherwise it leads back to the three buttons.
  if (mode == Mode::Block) {
    Destroy();
    return;
  }
  SetState(State::Idle);
}

void WindowPlayerDitail::OnButtonBack() {
  Destroy();
}

void WindowPlayerDitail::Destroy() {
  object().SetActive(false);
  engine::Object::Destroy(&object());
}

void WindowPlayerDitail::Build(engine::Object& root) {
  using namespace uibuild;
  const ModalFrame frame =
      ModalFrame::Build(root, {.depth = 60, .dimAlpha = 0.6f, .width = 580, .height = 600});
  auto* window = root.AddComponent<WindowPlayerDitail>();
  engine::Object& w = *frame.window;
  engine::Object* card = Child(w, "Player", 0, 200);
  PlayerView::Build(*card);
  window->playerView = card->GetComponent<PlayerView>();
  engine::ui::Label* text = LabelChild(w, "Message", "", 24, 540, 240, 2, 0, -10);
  text->SetColor(kTextDark);
  text->spacingY = 4;
  window->label = text;
  engine::Ref<WindowPlayerDitail> self(window);
  // Makes one button whose click calls the given member function. The inner lambda copies self and
  // handler, since it outlives this helper and its parameters, and it does nothing once the
  // component is gone.
  const auto button = [&](const char* name, const char* sprite, const char* caption, float x,
                          void (WindowPlayerDitail::*handler)()) {
    engine::ui::Button* b =
        ButtonChild(w, name, sprite, caption, 170, 80, 3, x, -210, [self, handler] {
          if (WindowPlayerDitail* p = self.get()) (p->*handler)();
        });
    return &b->object();
  };
  window->buttonFriend =
      button("ButtonFriend", "button_green", "友達申請", -185, &WindowPlayerDitail::OnButtonFriend);
  window->buttonBlock =
      button("ButtonBlock", "button_red", "ブロック", 0, &WindowPlayerDitail::OnButtonBlock);
  window->buttonBack =
      button("ButtonBack", "button_gray", "戻る", 185, &WindowPlayerDitail::OnButtonBack);
  window->buttonBack->AddComponent<BackkeyBinding>();
  window->buttonYes =
      button("ButtonYes", "button_green", "はい", -110, &WindowPlayerDitail::OnButtonYes);
  window->buttonNo =
      button("ButtonNo", "button_red", "いいえ", 110, &WindowPlayerDitail::OnButtonNo);
  // No and back both carry a back-key binding. SetState never has the two active together, so just
  // one of them is active at a time.
  window->buttonNo->AddComponent<BackkeyBinding>();
  root.SetActive(false);
}

}  // namespace daifugo
