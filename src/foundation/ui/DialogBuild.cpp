// The "Dialog" template: a dimmed full-screen background that swallows touches, a window with
// the message and the Yes/No and OK buttons (No and OK answer the back key).
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "foundation/ui/BackkeyBinding.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/DialogAnime.h"
#include "foundation/ui/ModalFrame.h"
#include "foundation/ui/UiBuild.h"

namespace daifugo {

// Assembles the tree, then connects it: the buttons call the Dialog's handlers, the Dialog gets
// its label and buttons, and the DialogAnime gets the background and window it animates. The
// message starts empty because Open supplies it.
void Dialog::Build(engine::Object& root) {
  using namespace uibuild;
  const ModalFrame frame =
      ModalFrame::Build(root, {.depth = 100, .dimAlpha = 0.6f, .width = 560, .height = 380});
  Dialog* dialog = root.AddComponent<Dialog>();
  DialogAnime* anime = root.AddComponent<DialogAnime>();
  engine::Object* window = frame.window;
  engine::ui::Label* message = LabelChild(*window, "Message", "", 30, 500, 220, 2, 0, 50);
  message->SetColor(kTextDark);
  message->spacingY = 6;
  // The button handlers capture this reference instead of a raw pointer, so a click after the
  // dialog is gone does nothing.
  engine::Ref<Dialog> self(dialog);
  dialog->buttonYes =
      &ButtonChild(*window, "ButtonYes", "button_green", "はい", 220, 84, 3, -125, -120, [self] {
         if (self) self->OnButtonYes();
       })->object();
  dialog->buttonNo =
      &ButtonChild(*window, "ButtonNo", "button_red", "いいえ", 220, 84, 3, 125, -120, [self] {
         if (self) self->OnButtonNo();
       })->object();
  // OK sits between and overlaps the other two, which are 220 wide at x -125 and 125 with a gap of
  // 30. Open never shows it together with them.
  dialog->buttonOk =
      &ButtonChild(*window, "ButtonOk", "button_blue", "OK", 220, 84, 3, 0, -120, [self] {
         if (self) self->OnButtonOk();
       })->object();
  // Open shows either No or OK, so the back key has one button to answer at a time.
  dialog->buttonNo->AddComponent<BackkeyBinding>();
  dialog->buttonOk->AddComponent<BackkeyBinding>();
  dialog->messageLabel = message;
  anime->bg = frame.bg;
  anime->window = window;
  root.SetActive(false);
}

}  // namespace daifugo
