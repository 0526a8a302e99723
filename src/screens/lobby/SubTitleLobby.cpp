/*
 * Picks the title picture for the lobby's current mode and sets it once, when the component
 * starts. The sprite must be on the same object; without one nothing happens.
 */
#include "screens/lobby/SubTitleLobby.h"

#include <stdexcept>
#include <string>

#include "engine/Object.h"
#include "engine/ui/Sprite.h"
#include "foundation/ui/UISceneTitle.h"
#include "screens/lobby/LobbyController.h"

namespace daifugo::lobby {

std::string_view SubTitleLobby::SpriteName(services::LobbyMode mode) {
  if (const auto sprite = UISceneTitle::LobbyModeSprite(static_cast<int>(mode))) return *sprite;
  // A mode without a picture is a programming error, so it stops here with the mode's number.
  throw std::logic_error("mode = " + std::to_string(static_cast<int>(mode)));
}

void SubTitleLobby::Start() {
  if (auto* sprite = object().GetComponent<engine::ui::Sprite>()) {
    sprite->SetSpriteNamePixelPerfect(std::string(SpriteName(LobbyController::mode())));
  }
}

}  // namespace daifugo::lobby
