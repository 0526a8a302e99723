// Objects for debug builds only: deactivated when created and when started unless the build's
// debug switch is on.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "services/GameServer.h"
#include "services/Services.h"

namespace daifugo {

class DebugObject : public engine::Component {
 protected:
  void Awake() override { Hide(); }
  void Start() override { Hide(); }

 private:
  void Hide() {
    if (!services::Services::Server().AppDebug()) object().SetActive(false);
  }
};

}  // namespace daifugo
