/*
 * Creates a new parentless UI root on each call, without looking for an existing one, so a scene
 * should call it just once.
 */
#include "foundation/ui/SceneRoot.h"

#include "engine/ui/UiCamera.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiRoot.h"

namespace daifugo {

engine::Object& SceneRoot::BuildUi() {
  engine::Object* uiRoot = engine::Object::Create("UIRoot");
  uiRoot->SetTag("UIRoot");
  uiRoot->AddComponent<engine::ui::UiRoot>();
  uiRoot->AddComponent<engine::ui::UiCamera>();
  uiRoot->AddComponent<engine::ui::UiEventSystem>();
  return *uiRoot;
}

}  // namespace daifugo
