/*
 * Registers a builder for the policy dialog and handles its answer. Agreeing goes through Close,
 * which stores the acceptance, starts loading the lobby and then hides the dialog, by animation if
 * it has a DialogAnime. Help only opens a page and leaves the dialog as it is.
 */
#include "screens/title/DialogMannersPolicy.h"

#include "engine/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "foundation/Utility.h"
#include "foundation/ui/DialogAnime.h"
#include "foundation/ui/UiBuild.h"
#include "screens/title/TextWindow.h"
#include "screens/title/TitleController.h"
#include "server/URLDefinition.h"

namespace daifugo {

void DialogMannersPolicy::Open() {
  object().SetActive(true);
  if (DialogAnime* anime = object().GetComponent<DialogAnime>()) anime->Open(false);
}

void DialogMannersPolicy::Close() {
  // Keeps a call on a hidden dialog from storing an acceptance and loading the lobby.
  if (!object().activeSelf()) return;
  // Stored before the lobby load is requested, so the acceptance is already recorded when the
  // title is left.
  TitleController::SetDispMannersPolicy(true);
  TitleController::LoadLobby(services::LobbyMode::Zenkoku);
  if (DialogAnime* anime = object().GetComponent<DialogAnime>()) {
    anime->Close(nullptr, false);
  } else {
    object().SetActive(false);
  }
}

std::string DialogMannersPolicy::HelpUrl() {
  return URLDefinition::APP_SETVER_DOMAIN() + std::string(kHelpPath);
}

void DialogMannersPolicy::OnButtonHelp() {
  Utility::OpenURL(HelpUrl());
}

void DialogMannersPolicy::RegisterTemplate() {
  if (!engine::Templates::Exists(kTemplate)) engine::Templates::Register(kTemplate, &Build);
}

void DialogMannersPolicy::Build(engine::Object& root) {
  using namespace uibuild;
  const TextWindow::Options options{.heading = "全国対戦のマナー"};
  const TextWindow frame = TextWindow::Build(root, options);
  frame.textLabel->SetText(std::string(kText));
  auto* dialog = root.AddComponent<DialogMannersPolicy>();
  const float y = TextWindow::ButtonY(options);
  ButtonChild(*frame.window, "ButtonHelp", "button_gray", "ヘルプ", 200, 84, 3, -125, y,
              [dialog] { dialog->OnButtonHelp(); });
  // Pressing this counts as consent. Unlike the icon notice's close button, it is given no
  // BackkeyBinding here.
  ButtonChild(*frame.window, "ButtonClose", "button_green", "同意する", 200, 84, 3, 125, y,
              [dialog] { dialog->Close(); });
}

}  // namespace daifugo
