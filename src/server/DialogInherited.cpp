/*
 * Builds and runs a window with three choices: delete the save data and start again, write to
 * support, or quit the app. Build is registered as a template and leaves the object inactive until
 * Open. The object's active flag is the only record of being open, and both Open and Close work
 * with or without an animation component.
 */
#include "server/DialogInherited.h"

#include "engine/Application.h"
#include "engine/Object.h"
#include "engine/Templates.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "foundation/ui/DialogAnime.h"
#include "foundation/ui/UiBuild.h"
#include "services/Screens.h"
#include "services/Services.h"

namespace daifugo {

void DialogInherited::Open() {
  object().SetActive(true);
  if (DialogAnime* anime = object().GetComponent<DialogAnime>()) anime->Open(false);
}

void DialogInherited::Close() {
  // Stops a closed dialog from starting its closing animation.
  if (!isOpen()) return;
  if (DialogAnime* anime = object().GetComponent<DialogAnime>()) {
    anime->Close(nullptr, false);
  } else {
    object().SetActive(false);
  }
}

bool DialogInherited::isOpen() const {
  return object().activeSelf();
}

// Does not close the dialog, so the user can still choose one of the other buttons afterwards.
void DialogInherited::OnButtonSupport() {
  services::Services::Screen().MailToSupport("Inherited");
}

// The order matters: the save data is deleted before onStart runs, so whatever it starts does not
// find the old account's data. onStart may be empty.
void DialogInherited::OnButtonStart() {
  services::Services::Screen().DeleteSaveData();
  Close();
  if (onStart) onStart();
}

void DialogInherited::OnButtonExit() {
  if (engine::Application* app = engine::Application::Current()) app->Quit();
}

void DialogInherited::RegisterTemplate() {
  // The check allows repeated calls; only the first one registers the template.
  if (!engine::Templates::Exists(kTemplate)) engine::Templates::Register(kTemplate, &Build);
}

void DialogInherited::Build(engine::Object& root) {
  using namespace uibuild;
  root.AddComponent<engine::ui::Panel>()->depth = 90;
  auto* dialog = root.AddComponent<DialogInherited>();
  engine::ui::Sprite* dim = SpriteChild(root, "Dim", "ui", "black", 640, 1136, 0);
  engine::Object* window = Child(root, "Window");
  SpriteChild(*window, "Frame", "ui", "dialog_window", 560, 520, 1);
  LabelChild(*window, "Message", std::string(kMessage), 28, 500, 260, 2, 0, 80)
      ->SetColor(kTextDark);
  // The button callbacks hold a plain pointer to the dialog, which lives on the root object these
  // buttons are built under.
  ButtonChild(*window, "ButtonStart", "button_green", "はじめから", 230, 80, 3, -130, -100,
              [dialog] { dialog->OnButtonStart(); });
  ButtonChild(*window, "ButtonSupport", "button_blue", "お問い合わせ", 230, 80, 3, 130, -100,
              [dialog] { dialog->OnButtonSupport(); });
  ButtonChild(*window, "ButtonExit", "button_gray", "終了する", 230, 80, 3, 0, -195,
              [dialog] { dialog->OnButtonExit(); });
  auto* anime = root.AddComponent<DialogAnime>();
  anime->bg = dim;
  anime->window = window;
  anime->bgAlpha = 0.5f;
  // Comes last, once all parts are in place; isOpen is false from here until Open.
  root.SetActive(false);
}

}  // namespace daifugo
