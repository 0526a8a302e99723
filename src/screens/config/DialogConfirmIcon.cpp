/*
 * Runs a confirmation window whose callbacks live only while it is open. Open stores them and
 * activates the object; the Yes and reset paths move one of them into Close, which clears both
 * members and runs the one it was given once the window has closed. Reset first puts a second
 * question in the shared message box, so its callback runs only after two confirmations.
 */
#include "screens/config/DialogConfirmIcon.h"

#include <string>

#include "engine/Object.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "foundation/Utility.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/DialogAnime.h"
#include "foundation/ui/UiBuild.h"
#include "screens/config/ProfileDialogs.h"
#include "server/URLDefinition.h"

namespace daifugo {

void DialogConfirmIcon::Open(std::function<void()> onOk, std::function<void()> onReset) {
  onOk_ = std::move(onOk);
  onReset_ = std::move(onReset);
  // The object is activated before the animation starts, and isOpen reads this same active flag.
  object().SetActive(true);
  if (DialogAnime* anime = object().GetComponent<DialogAnime>()) anime->Open(false);
}

bool DialogConfirmIcon::isOpen() const {
  return object().activeSelf();
}

// Takes the callback by value: callers move onOk_ or onReset_ into it, so clearing the members
// below doesn't lose it. A null callback just closes.
void DialogConfirmIcon::Close(std::function<void()> then) {
  onOk_ = nullptr;
  onReset_ = nullptr;
  if (DialogAnime* anime = object().GetComponent<DialogAnime>()) {
    // With an animation, the callback is handed on to it; without one, the window is hidden and
    // the callback runs at once.
    anime->Close(std::move(then), false);
    return;
  }
  object().SetActive(false);
  if (then) then();
}

void DialogConfirmIcon::OnButtonYes() {
  if (isOpen()) Close(std::move(onOk_));
}

void DialogConfirmIcon::OnButtonNo() {
  if (isOpen()) Close(nullptr);
}

void DialogConfirmIcon::OnButtonReset() {
  Dialog* dialog = ProfileDialogs::dialog();
  if (dialog == nullptr || !isOpen()) return;
  // The answer may come after this component is destroyed or the window closed, so the handler
  // checks both before using onReset_.
  engine::Ref<DialogConfirmIcon> self(this);
  dialog->Open(std::string(kResetQuestion), true).onButtonYes += [self] {
    if (self && self->isOpen()) self->Close(std::move(self->onReset_));
  };
}

void DialogConfirmIcon::OnButtonHelp() {
  Utility::OpenURL(URLDefinition::APP_SETVER_DOMAIN() + std::string(kHelpPath));
}

DialogConfirmIcon* DialogConfirmIcon::Build(engine::Object& parent) {
  constexpr int kDepth = 60;
  engine::Object* root = uibuild::Child(parent, std::string(kTemplate));
  engine::ui::Sprite* shade =
      uibuild::SpriteChild(*root, "Background", "ui", "white", 2000, 3000, kDepth);
  shade->SetColor({0, 0, 0, 0.5f});
  shade->object().AddComponent<engine::ui::BoxCollider>();
  engine::Object* window = uibuild::Child(*root, "Window");
  uibuild::SpriteChild(*window, "Frame", "ui", "list_player_base", 540, 380, kDepth + 1);
  engine::ui::Label* text =
      uibuild::LabelChild(*window, "Text", std::string(kText), 24, 480, 120, kDepth + 2, 0, 90);
  text->SetColor(uibuild::kTextDark);
  auto* dialog = root->AddComponent<DialogConfirmIcon>();
  auto* anime = root->AddComponent<DialogAnime>();
  anime->bg = shade;
  anime->window = window;
  uibuild::ButtonChild(*window, "ButtonYes", "button_blue", "はい", 200, 70, kDepth + 2, -110, -20,
                       [dialog] { dialog->OnButtonYes(); });
  uibuild::ButtonChild(*window, "ButtonNo", "button_blue", "いいえ", 200, 70, kDepth + 2, 110, -20,
                       [dialog] { dialog->OnButtonNo(); });
  uibuild::ButtonChild(*window, "ButtonReset", "button_blue", "初期化", 200, 70, kDepth + 2, -110,
                       -120, [dialog] { dialog->OnButtonReset(); });
  uibuild::ButtonChild(*window, "ButtonHelp", "button_blue", "ヘルプ", 200, 70, kDepth + 2, 110,
                       -120, [dialog] { dialog->OnButtonHelp(); });
  // The dialog starts inactive, so isOpen() is false and the Yes, No and Reset handlers do nothing
  // until Open.
  root->SetActive(false);
  return dialog;
}

}  // namespace daifugo
