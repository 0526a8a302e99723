// The two objects every screen scene starts with: the UI root "UIRoot" (tagged so, with its
// root, camera and event system) and the scene's controller object, tagged "GameController"
// so that the scene's widgets find it.
#pragma once

#include <string>

#include "engine/Object.h"

namespace daifugo {

class SceneRoot {
 public:
  SceneRoot() = delete;
  static engine::Object& BuildUi();
  // The controller object of that name with a fresh `T` on it.
  template <class T>
  static T& BuildController(std::string name) {
    engine::Object* object = engine::Object::Create(std::move(name));
    object->SetTag("GameController");
    return *object->AddComponent<T>();
  }
};

}  // namespace daifugo
