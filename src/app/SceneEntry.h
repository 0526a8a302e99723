// The development start of one scene against a game server: the status request first, so the
// scene finds the account and the relay's ticket as the boot would leave them, then the scene.
// A failed request goes the way of every failed request, to the error scene.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Task.h"

namespace daifugo::app {

class SceneEntry : public engine::Component {
 public:
  static constexpr const char* kSceneName = "SceneEntry";

  // The scene's builder: one object with this component, which opens the scene the command
  // line asked for.
  static void BuildScene();

 protected:
  void Start() override;

 private:
  engine::Task Run();

  engine::Task run_;
};

}  // namespace daifugo::app
