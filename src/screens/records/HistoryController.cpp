/*
 * Builds a fixed scene whose one action is to return to the title. BuildScene makes the UI root
 * with its camera and event system, a scaled child that holds the widgets, and a separate
 * controller object; the button's click handler calls OnButtonBack on that controller.
 */
#include "screens/records/HistoryController.h"

#include <string>

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiRootScaling.h"
#include "foundation/ui/BackkeyBinding.h"
#include "foundation/ui/UiBuild.h"
#include "services/Screens.h"
#include "services/Services.h"

namespace daifugo {

void HistoryController::OnButtonBack() {
  services::Services::Screen().LoadLevel("Title", false, false);
}

void HistoryController::BuildScene() {
  using namespace uibuild;
  engine::Object* uiRoot = engine::Object::Create("UIRoot");
  uiRoot->SetTag("UIRoot");
  // The root's design is 640 units wide: a 480 x 720 design of the same aspect is that root
  // scaled down, so the widgets below are placed in 480 x 720 units.
  constexpr float kScale =
      static_cast<float>(engine::ui::UiRootScaling::kDesignWidth) / kDesignWidth;
  // kDesignWidth without a qualifier is this class's 480, so kScale is 640 / 480 = 4/3 and the
  // root's height becomes 720 * 4/3 = 960.
  uiRoot->AddComponent<engine::ui::UiRoot>()->manualHeight =
      static_cast<int>(kDesignHeight * kScale);
  uiRoot->AddComponent<engine::ui::UiCamera>();
  uiRoot->AddComponent<engine::ui::UiEventSystem>();
  engine::Object* gui = Child(*uiRoot, "Gui");
  // The scale sits on this child and not on the root, so sizes and positions under it stay in
  // design units.
  gui->SetLocalScale({kScale, kScale, 1});
  engine::Object* controllerObject = engine::Object::Create("HistoryController");
  controllerObject->SetTag("GameController");
  // Made before the button, because the click handler captures this pointer.
  auto* controller = controllerObject->AddComponent<HistoryController>();

  SpriteChild(*gui, "Background", "ui", "white", kDesignWidth, kDesignHeight, 0)
      ->SetColor(engine::Color::FromBytes(38, 50, 64));
  LabelChild(*gui, "Label", std::string(kPlaceholderText), 28, 400, 60, 1, 0, 80);
  engine::ui::Button* back =
      ButtonChild(*gui, "ButtonBack", "button_blue", std::string(kBackCaption), 200, 80, 2, 0, -80,
                  [controller] { controller->OnButtonBack(); });
  back->object().AddComponent<BackkeyBinding>();
}

}  // namespace daifugo
