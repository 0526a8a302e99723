/*
 * Maps a scene name, and for two scenes also a lobby mode, to a subtitle sprite name and sets it
 * on the Sprite beside this component at start. A scene or mode without a sprite ends in an
 * exception, not in a blank title.
 */
#include "foundation/ui/UISceneTitle.h"

#include <stdexcept>

#include "engine/Object.h"
#include "engine/ui/Sprite.h"
#include "foundation/Utility.h"
#include "services/LobbyMode.h"
#include "services/OnlinePlay.h"
#include "services/Services.h"

namespace daifugo {

std::optional<std::string_view> UISceneTitle::LobbyModeSprite(int mode) {
  // The mode comes in as a plain int, so a value outside the enum can arrive; it falls past the
  // switch and gives none, leaving the caller to decide.
  switch (mode) {
    case static_cast<int>(services::LobbyMode::Zenkoku):
      return "subtitle_national_battle";
    case static_cast<int>(services::LobbyMode::Friends):
    case static_cast<int>(services::LobbyMode::Password):
      return "subtitle_friend";
    case static_cast<int>(services::LobbyMode::Standalone):
      return "subtitle_solo";
  }
  return std::nullopt;
}

std::string UISceneTitle::GetSpriteName(std::string_view scene, int lobbyMode) {
  if (scene == "Ranking") return "subtitle_ranking";
  if (scene == "Friends") return "subtitle_friend_list";
  if (scene == "Config") return "subtitle_option";
  if (scene == "Jisseki") return "subtitle_record";
  if (scene == "Rule") return "subtitle_rule_setting";
  // Only these two scenes look at the mode: "Lobby" with the Password value gives
  // "subtitle_friend", while "Ranking" ignores it.
  if (scene == "Lobby" || scene == "GameResult") {
    if (const auto sprite = LobbyModeSprite(lobbyMode)) return std::string(*sprite);
    throw std::invalid_argument("unsupport mode=" + std::to_string(lobbyMode));
  }
  throw std::invalid_argument("unsupport level name=" + std::string(scene));
}

void UISceneTitle::Start() {
  // The name is worked out only when a Sprite is present, so an object without one cannot throw
  // here.
  if (auto* sprite = object().GetComponent<engine::ui::Sprite>())
    sprite->SetSpriteName(GetSpriteName(Utility::loadedLevelName(),
                                        static_cast<int>(services::Services::Online().Mode())));
}

}  // namespace daifugo
