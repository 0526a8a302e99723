/*
 * Carries the fade from the boot scene into the next one. LoadLevel records the target and starts
 * Run, which darkens the screen, requests the scene and then waits on the loaded flag; Update
 * raises that flag once the active scene has the requested name. The object must therefore be
 * active and outlive the scene change.
 */
#include "screens/boot/TransitionSceneBoot.h"

#include <algorithm>

#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/render/Color.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiRoot.h"
#include "foundation/Utility.h"
#include "foundation/tween/MyTween.h"
#include "foundation/ui/UiArt.h"
#include "foundation/ui/UiBuild.h"
#include "services/PushNotifications.h"
#include "services/Services.h"

namespace daifugo {

void TransitionSceneBoot::LoadTitle() {
  LoadLevel("Title");
}

void TransitionSceneBoot::LoadLobby() {
  services::Services::Notifications().SetLobbyMode();
  LoadLevel("Lobby");
}

void TransitionSceneBoot::LoadLevel(std::string levelName) {
  if (!nextScene_.empty()) return;  // one change only
  nextScene_ = std::move(levelName);
  // Activated before Run starts, since the object waits inactive and Run depends on Update being
  // called.
  object().SetActive(true);
  run_ = Run();
}

void TransitionSceneBoot::Update() {
  // The loaded notice: the scene asked for is the active one.
  if (!nextScene_.empty() && engine::SceneManager::activeSceneName() == nextScene_) loaded = true;
}

engine::Task TransitionSceneBoot::Run() {
  // Without this the object would go with the boot scene, and the fade could not finish over the
  // new one.
  object().KeepAcrossSceneLoads();
  engine::ui::Sprite* sprite = fade.get();
  if (sprite != nullptr) {
    sprite->object().SetActive(true);
    sprite->SetAlpha(0);
    MyTween::Add(sprite->object(), trasitionOutTime).FadeIn();
  }
  {
    engine::Seconds fadedIn(trasitionOutTime);
    co_await fadedIn;
  }
  // Cleared after the fade because Update has been running meanwhile and may already have set it.
  loaded = false;
  Utility::LoadLevel(nextScene_);
  {
    engine::Until arrived([this] { return loaded; });
    co_await arrived;
  }
  // The art only the boot scene used goes with it.
  UiArt::UnloadUnused();
  float a = sprite != nullptr ? sprite->alpha() : 0.0f;
  while (a > 0) {
    // Takes off a share of the frame time: with 0.5 s in total, a 0.1 s frame lowers the alpha by
    // 0.2.
    a = std::max(0.0f, a - static_cast<float>(engine::Time::deltaTime()) / trasitionInTime);
    // Tests the reference in every frame, as the sprite may be gone after a wait.
    if (fade) fade->SetAlpha(a);
    co_await engine::NextFrame();
  }
  engine::Object::Destroy(&object());
}

TransitionSceneBoot* TransitionSceneBoot::Find() {
  for (engine::Object* root : engine::Object::Roots())
    if (root->name() == kObjectName)
      if (auto* transition = root->GetComponent<TransitionSceneBoot>()) return transition;
  return nullptr;
}

TransitionSceneBoot& TransitionSceneBoot::Build() {
  engine::Object* root = engine::Object::Create(std::string(kObjectName));
  root->AddComponent<engine::ui::UiRoot>()->sortingOrder = kSortingOrder;
  root->AddComponent<engine::ui::UiCamera>();
  auto* transition = root->AddComponent<TransitionSceneBoot>();
  engine::ui::Sprite* sprite = uibuild::SpriteChild(*root, "Fade", "ui", "white", 4000, 4000, 0);
  sprite->SetColor(engine::Color{0, 0, 0, 0});
  transition->fade = sprite;
  root->SetActive(false);
  return *transition;
}

}  // namespace daifugo
