// The boot scene's own scene change: a full-screen fade sprite fades in, the next scene
// ("Title", or "Lobby" for an accepted invitation) loads at once, and the fade fades out over
// it; then the object goes. The object waits inactive in the boot scene until it is used.
#pragma once

#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Task.h"

namespace engine::ui {
class Sprite;
}

namespace daifugo {

class TransitionSceneBoot : public engine::Component {
 public:
  static constexpr std::string_view kObjectName = "TransitionSceneBoot";
  static constexpr int kSortingOrder = 1000;

  engine::Ref<engine::ui::Sprite> fade;
  float trasitionOutTime = 0.5f;
  float trasitionInTime = 0.5f;
  bool loaded = false;

  void LoadTitle();
  // Lets the push manager set the invitation's lobby mode first.
  void LoadLobby();
  const std::string& nextScene() const { return nextScene_; }

  // The inactive transition object of the boot scene.
  static TransitionSceneBoot& Build();
  // The scene's transition object (active or not), or none.
  static TransitionSceneBoot* Find();

 protected:
  void Update() override;

 private:
  void LoadLevel(std::string levelName);
  engine::Task Run();

  std::string nextScene_;
  engine::Task run_;
};

}  // namespace daifugo
