/*
 * Assembles the boot error dialog in code and forwards its buttons to the help page, the support
 * mail and the close action. Open creates a root under the boot screen's Gui object, adds the
 * component to it and layers a shade at depth 10, the window at 11 and the text and buttons at 12,
 * so each layer draws over the one before.
 */
#include "screens/boot/DialogBootError.h"

#include "engine/ui/Sprite.h"
#include "foundation/Utility.h"
#include "foundation/ui/UiBuild.h"
#include "screens/boot/BootController.h"
#include "server/URLDefinition.h"
#include "services/Screens.h"
#include "services/Services.h"

namespace daifugo {

std::string DialogBootError::HelpUrl() {
  return URLDefinition::APP_SETVER_DOMAIN() + std::string(BootController::kHelpPath);
}

void DialogBootError::OnButtonHelp() {
  Utility::OpenURL(HelpUrl());
}

void DialogBootError::OnButtonSupport() {
  services::Services::Screen().MailToSupport("Boot");
}

void DialogBootError::OnButtonClose() {
  // The dialog is only hidden, so the object that Open returned still exists after closing.
  object().SetActive(false);
}

engine::Object* DialogBootError::Open() {
  using namespace uibuild;
  engine::Object* parent = engine::Object::Find("UIRoot/Gui");
  engine::Object* root = engine::Object::Create("DialogBootError", parent);
  root->SetLocalPosition({0, 0, 0});
  auto* dialog = root->AddComponent<DialogBootError>();
  SpriteChild(*root, "Shade", "ui", "white", 2000, 2000, 10)
      ->SetColor(engine::Color{0, 0, 0, 0.5f});
  SpriteChild(*root, "Window", "ui", "white", 420, 360, 11)
      ->SetColor(engine::Color::FromBytes(255, 255, 255));
  LabelChild(*root, "Message", std::string(kMessage), 18, 400, 140, 12, 0, 80)->SetColor(kTextDark);
  // Each handler keeps a plain pointer to the component, which sits on the parent of the button
  // that calls it.
  ButtonChild(*root, "ButtonHelp", "button_blue", "ヘルプ", 180, 64, 12, -95, -40,
              [dialog] { dialog->OnButtonHelp(); });
  ButtonChild(*root, "ButtonSupport", "button_blue", "サポート", 180, 64, 12, 95, -40,
              [dialog] { dialog->OnButtonSupport(); });
  ButtonChild(*root, "ButtonClose", "button_blue", "閉じる", 180, 64, 12, 0, -130,
              [dialog] { dialog->OnButtonClose(); });
  return root;
}

}  // namespace daifugo
