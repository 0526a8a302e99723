/*
 * Turns the menu's buttons into controller calls. Manual and automatic play both close this menu,
 * open the next window and then send a custom event; the automatic path skips the rule list by
 * storing a rule itself.
 */
#include "screens/lobby/WindowZenkoku.h"

#include "engine/ui/Button.h"
#include "foundation/ui/BackkeyBinding.h"
#include "foundation/ui/UiBuild.h"
#include "screens/lobby/LobbyController.h"
#include "screens/lobby/WindowEventInfo.h"

namespace daifugo::lobby {

void WindowZenkoku::OnButtonBack() {
  if (LobbyController* c = ctl()) c->GoToTitle();
}

void WindowZenkoku::OnButtonManual() {
  LobbyController* c = ctl();
  if (c == nullptr) return;
  c->CloseZenkoku();
  c->OpenRuleList();
  c->SendCustomEvent(LobbyController::CustomEvent::on_button_manual);
}

void WindowZenkoku::OnButtonOmakase() {
  LobbyController* c = ctl();
  if (c == nullptr) return;
  // Replaces any rule chosen by hand earlier. The rule and the flag are set before the
  // confirmation opens, so it finds both in place.
  c->selectedRuleInfo = c->ChoseRule();
  c->isOmakase = true;
  c->CloseZenkoku();
  c->OpenConfirmRule();
  c->SendCustomEvent(LobbyController::CustomEvent::on_button_auto);
}

void WindowZenkoku::OnButtonRule() {
  // The menu is not closed here, unlike in the manual and automatic paths.
  if (LobbyController* c = ctl()) c->OpenChangeRule(nullptr);
}

WindowZenkoku& WindowZenkoku::Build(engine::Object& root) {
  using namespace uibuild;
  auto* window = root.AddComponent<WindowZenkoku>();
  ButtonChild(root, "ButtonOmakase", "button_orange", "おまかせで対戦", 420, 110, 3, 0, 140,
              [window] { window->OnButtonOmakase(); });
  ButtonChild(root, "ButtonManual", "button_blue", "ルールを選んで対戦", 420, 110, 3, 0, -10,
              [window] { window->OnButtonManual(); });
  ButtonChild(root, "ButtonRule", "button_blue", "自分のルール", 320, 80, 3, 0, -150,
              [window] { window->OnButtonRule(); });
  // Its y of -262 puts the event panel between the rule button at -150 and the back button at
  // -380.
  WindowEventInfo::Build(root, 0, -262);
  ButtonChild(root, "ButtonBack", "button_gray", "戻る", 220, 80, 3, 0, -380,
              [window] { window->OnButtonBack(); })
      ->object()
      .AddComponent<BackkeyBinding>();
  return *window;
}

}  // namespace daifugo::lobby
