// Shows or hides a scene object that a component holds (a button, a window); none is left
// alone.
#pragma once

#include "engine/Object.h"
#include "engine/Ref.h"

namespace daifugo {

inline void ShowObject(const engine::Ref<engine::Object>& object, bool shown) {
  if (engine::Object* o = object.get()) o->SetActive(shown);
}

}  // namespace daifugo
