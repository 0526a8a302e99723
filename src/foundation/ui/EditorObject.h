// Objects only the scene editor sees: always deactivated when created and when started.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

namespace daifugo {

class EditorObject : public engine::Component {
 protected:
  void Awake() override { object().SetActive(false); }
  void Start() override { object().SetActive(false); }
};

}  // namespace daifugo
