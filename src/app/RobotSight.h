// What the robot sees of the screen: whether an object shows and a tap would reach it, the
// active scene and the scene's open message box.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/ui/UiTestDriver.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/TemplateCache.h"

namespace daifugo::app {

inline bool Shown(const engine::Object* object) {
  return object && object->activeInHierarchy();
}

inline bool ShownAt(std::string_view path) {
  return Shown(engine::Object::Find(path));
}

// A tap at the object's centre would reach it: shown, and no cover, fade, opening animation or
// list clipping over it.
inline bool Reachable(engine::Object* object) {
  if (!Shown(object)) return false;
  const std::optional<engine::Vec2f> at = engine::ui::UiTestDriver::ScreenPointOf(*object);
  return at && engine::ui::UiTestDriver::Reaches(*at, *object);
}

inline std::string ActiveScene() {
  return engine::SceneManager::activeSceneName();
}

// The scene's message box while it is open.
inline Dialog* OpenDialog() {
  engine::Object* controller = engine::Object::FindWithTag("GameController");
  TemplateCache* cache = controller ? controller->GetComponent<TemplateCache>() : nullptr;
  if (!cache || !cache->Exists<Dialog>()) return nullptr;
  Dialog* dialog = cache->Get<Dialog>();
  return dialog && dialog->isOpen() ? dialog : nullptr;
}

}  // namespace daifugo::app
