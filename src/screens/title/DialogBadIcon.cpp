/*
 * Registers a builder for the icon notice and runs its two buttons. Build lays the fixed text and
 * the buttons on a TextWindow frame; Open and Close then use the object's DialogAnime when it has
 * one and plain activation otherwise.
 */
#include "screens/title/DialogBadIcon.h"

#include "engine/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "foundation/Utility.h"
#include "foundation/ui/BackkeyBinding.h"
#include "foundation/ui/DialogAnime.h"
#include "foundation/ui/UiBuild.h"
#include "screens/title/TextWindow.h"
#include "server/URLDefinition.h"

namespace daifugo {

void DialogBadIcon::Open() {
  object().SetActive(true);
  if (DialogAnime* anime = object().GetComponent<DialogAnime>()) anime->Open(false);
}

void DialogBadIcon::Close() {
  // A hidden notice has nothing to close, so no animation is started on it.
  if (!object().activeSelf()) return;
  if (DialogAnime* anime = object().GetComponent<DialogAnime>()) {
    anime->Close(nullptr, false);
  } else {
    object().SetActive(false);
  }
}

std::string DialogBadIcon::HelpUrl() {
  return URLDefinition::APP_SETVER_DOMAIN() + std::string(kHelpPath);
}

void DialogBadIcon::OnButtonHelp() {
  Utility::OpenURL(HelpUrl());
}

void DialogBadIcon::RegisterTemplate() {
  // The check makes repeated calls harmless: the builder is registered under the name once.
  if (!engine::Templates::Exists(kTemplate)) engine::Templates::Register(kTemplate, &Build);
}

void DialogBadIcon::Build(engine::Object& root) {
  using namespace uibuild;
  const TextWindow::Options options{
      .heading = "アイコンについて", .height = 720, .textHeight = 440};
  const TextWindow frame = TextWindow::Build(root, options);
  frame.textLabel->SetText(std::string(kText));
  frame.textLabel->alignment = engine::ui::HAlign::Center;
  auto* dialog = root.AddComponent<DialogBadIcon>();
  // Taken from the same options as the frame, so the button row follows the height of 720.
  const float y = TextWindow::ButtonY(options);
  ButtonChild(*frame.window, "ButtonHelp", "button_gray", "ヘルプ", 200, 84, 3, -125, y,
              [dialog] { dialog->OnButtonHelp(); });
  // The back key is bound to this button, not to the help button.
  ButtonChild(*frame.window, "ButtonClose", "button_blue", "閉じる", 200, 84, 3, 125, y,
              [dialog] { dialog->Close(); })
      ->object()
      .AddComponent<BackkeyBinding>();
}

}  // namespace daifugo
