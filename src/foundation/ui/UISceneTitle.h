// The scene-title sprite: the active scene (and, in the lobby and result scenes, the lobby
// mode) picks the sprite when the component starts.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/Component.h"

namespace daifugo {

class UISceneTitle : public engine::Component {
 public:
  // Throws std::invalid_argument "unsupport level name=" / "unsupport mode=".
  static std::string GetSpriteName(std::string_view sceneName, int lobbyMode);
  // The subtitle sprite of a lobby mode (the lobby's and the result's), or none for a value
  // that is no mode.
  static std::optional<std::string_view> LobbyModeSprite(int mode);

 protected:
  void Start() override;
};

}  // namespace daifugo
