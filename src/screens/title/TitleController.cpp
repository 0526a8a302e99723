#include "screens/title/TitleController.h"

#include <chrono>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiRootScaling.h"
#include "foundation/ui/UiBuild.h"
#include "online/LobbyController.h"
#include "screens/boot/BootController.h"
#include "server/AppServerData.h"
#include "services/Screens.h"
#include "services/Services.h"
#include "table/GameControl.h"
#include "table/PracticeSettings.h"

namespace daifugo {

void TitleController::LoadLevel(const std::string& levelName) {
  if (!initlized) return;
  services::Services::Screen().LoadLevel(levelName, false, false);
}

void TitleController::LoadLobby(services::LobbyMode mode) {
  LobbyController::SetMode(mode);
  LoadLevel("Lobby");
}

void TitleController::OnButtonStart() {
  if (!initlized) return;
  // The practice match is the table scene; without it registered the button only logs.
  if (!engine::SceneManager::IsRegistered(kPracticeScene)) {
    engine::LogWarning("practice match not available yet");
    return;
  }
  // A practice match against the computer players, dealt from a fresh seed each time.
  table::PracticeSettings practice;
  practice.seed =
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  GameControl::Configure(std::move(practice));
  LoadLevel(std::string(kPracticeScene));
}

void TitleController::Start() {
  StartUp();
}

engine::Task TitleController::StartUp() {
  if (colliderOverlay) colliderOverlay->SetActive(true);
  // The notices of the account come first; the buttons work only after them.
  AppServerData& account = AppServerData::instance();
  if (account.ngName()) {
    engine::Log(std::string(kNgNameMessage));
    account.ClearNgName();
  }
  co_await engine::NextFrame();
  if (colliderOverlay) colliderOverlay->SetActive(false);
  BootController::ClearBootCount();
  initlized = true;
}

void TitleController::BuildScene() {
  using namespace uibuild;
  engine::Object* uiRoot = engine::Object::Create("UIRoot");
  uiRoot->SetTag("UIRoot");
  constexpr float kScale =
      static_cast<float>(engine::ui::UiRootScaling::kDesignWidth) / kDesignWidth;
  uiRoot->AddComponent<engine::ui::UiRoot>()->manualHeight =
      static_cast<int>(kDesignHeight * kScale);
  uiRoot->AddComponent<engine::ui::UiCamera>();
  uiRoot->AddComponent<engine::ui::UiEventSystem>();
  engine::Object* gui = Child(*uiRoot, "Gui");
  gui->SetLocalScale({kScale, kScale, 1});
  engine::Object* controllerObject = engine::Object::Create("TitleController");
  controllerObject->SetTag("GameController");
  auto* controller = controllerObject->AddComponent<TitleController>();

  SpriteChild(*gui, "Background", "ui", "white", kDesignWidth, kDesignHeight, 0)
      ->SetColor(engine::Color::FromBytes(24, 92, 60));
  LabelChild(*gui, "Logo", "大富豪", 72, 440, 100, 1, 0, 260);
  ButtonChild(*gui, "ButtonStart", "button_blue", "はじめる", 300, 96, 2, 0, 60,
              [controller] { controller->OnButtonStart(); });
  struct Entry {
    const char* name;
    const char* caption;
    void (TitleController::*handler)();
  };
  const Entry entries[] = {{"ButtonKiroku", "履歴", &TitleController::OnButtonKiroku},
                           {"ButtonRanking", "ランキング", &TitleController::OnButtonRanking},
                           {"ButtonFriend", "フレンド", &TitleController::OnButtonFriend},
                           {"ButtonRule", "ルール", &TitleController::OnButtonRule},
                           {"ButtonOption", "オプション", &TitleController::OnButtonOption}};
  float y = -60;
  for (const Entry& e : entries) {
    ButtonChild(*gui, e.name, "button_blue", e.caption, 220, 64, 2, 0, y,
                [controller, handler = e.handler] { (controller->*handler)(); });
    y -= 76;
  }
  engine::Object* overlay = Child(*gui, "ColliderOverlay");
  SpriteChild(*overlay, "Blocker", "ui", "white", kDesignWidth, kDesignHeight, 20)
      ->SetColor(engine::Color{0, 0, 0, 0});
  controller->colliderOverlay = overlay;
}

}  // namespace daifugo
