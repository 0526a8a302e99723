// The "Lobby" scene: the title picture, the header, one window per step, the tip line, the
// change-rule window over them and the resuming overlay.
#include "engine/Object.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "foundation/ui/CreateTemplate.h"
#include "foundation/ui/DialogConnecting.h"
#include "foundation/ui/SceneRoot.h"
#include "foundation/ui/ScreenFitters.h"
#include "foundation/ui/TemplateCache.h"
#include "foundation/ui/UiBuild.h"
#include "screens/lobby/LobbyController.h"
#include "screens/lobby/LobbyTopInfo.h"
#include "screens/lobby/SubTitleLobby.h"
#include "screens/lobby/WindowChangeRule.h"
#include "screens/lobby/WindowConfirmRule.h"
#include "screens/lobby/WindowFriendList.h"
#include "screens/lobby/WindowRoomList.h"
#include "screens/lobby/WindowRoomPassword.h"
#include "screens/lobby/WindowRuleList.h"
#include "screens/lobby/WindowZenkoku.h"

namespace daifugo::lobby {
namespace {

// Gives a window its own child object, 40 units below the centre of the gui, and hides it once
// built. All step windows therefore start hidden, and the controller's Open methods bring up the
// one that is needed.
template <class W>
W& Window(engine::Object& gui, const char* name) {
  W& window = W::Build(*uibuild::Child(gui, name, 0, -40));
  window.object().SetActive(false);
  return window;
}

}  // namespace

// Builds the widget tree and stores each part in the controller's public references. The rest of
// the class reaches the widgets only through those references and tests most of them for null, so
// a part left out here would silently not open.
void LobbyController::BuildScene() {
  using namespace uibuild;
  engine::Object* uiRoot = &SceneRoot::BuildUi();
  engine::Object* gui = Child(*uiRoot, "Gui");
  engine::ui::Sprite* background = SpriteChild(*gui, "Background", "ui", "white", 640, 1136, 0);
  background->SetColor(engine::Color::FromBytes(24, 92, 60));
  SpriteChild(*gui, "SubTitle", "screens", "subtitle_friend", 320, 72, 1, 0, 520)
      ->object()
      .AddComponent<SubTitleLobby>();

  // The controller is created before the widgets it points to, so its references are still empty
  // during its construction.
  auto* controller = &SceneRoot::BuildController<LobbyController>("LobbyController");
  controller->cache = controller->object().AddComponent<TemplateCache>();

  // Hidden like the windows; each step that has a header opens it with its own text.
  controller->topInfo = &LobbyTopInfo::Build(*Child(*gui, "LobbyTopInfo", 0, 380));
  controller->topInfo->object().SetActive(false);
  // The tip line stays active and starts empty. SetTip shows and clears it by text alone.
  engine::ui::Label* tip = LabelChild(*gui, "Tips", "", 22, 600, 60, 1, 0, -530);
  tip->SetColor({0.9f, 0.92f, 0.88f, 1});
  controller->tips = tip;

  controller->windowZenkoku = &Window<WindowZenkoku>(*gui, "WindowZenkoku");
  controller->windowRuleList = &Window<WindowRuleList>(*gui, "WindowRuleList");
  controller->windowRoomList = &Window<WindowRoomList>(*gui, "WindowRoomList");
  controller->windowRoomPassword = &Window<WindowRoomPassword>(*gui, "WindowRoomPassword");
  controller->windowFriendList = &Window<WindowFriendList>(*gui, "WindowFriendList");
  controller->windowConfirmRule = &Window<WindowConfirmRule>(*gui, "WindowConfirmRule");
  // Built without the Window helper, so it doesn't get the 40-unit drop. It comes after the step
  // windows because it opens over them.
  WindowChangeRule& change = WindowChangeRule::Build(*Child(*gui, "WindowChangeRule"));
  change.object().SetActive(false);
  controller->windowChangeRule = &change;
  // Called once the header, tip and windows hang under gui, with the background passed separately.
  // The resuming overlay is added only afterwards.
  ScreenFitters::FitBelowBanner(*gui, &background->object());
  // This instance of the connecting template belongs to the scene and is kept in resuming;
  // renaming it tells it apart by name in the object tree.
  controller->resuming = CreateTemplate::Create<DialogConnecting>(gui, DialogConnecting::kTemplate);
  controller->resuming->object().SetName("Resuming");
}

}  // namespace daifugo::lobby
