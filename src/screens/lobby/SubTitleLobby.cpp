#include "screens/lobby/SubTitleLobby.h"

#include <stdexcept>
#include <string>

#include "engine/Object.h"
#include "engine/ui/Sprite.h"
#include "screens/lobby/LobbyController.h"

namespace daifugo::lobby {

std::string_view SubTitleLobby::SpriteName(services::LobbyMode mode) {
  switch (mode) {
    case services::LobbyMode::Zenkoku:
      return "subtitle_national_battle";
    case services::LobbyMode::Friends:
    case services::LobbyMode::Password:
      return "subtitle_friend";
    case services::LobbyMode::Standalone:
      return "subtitle_solo";
  }
  throw std::logic_error("mode = " + std::to_string(static_cast<int>(mode)));
}

void SubTitleLobby::Start() {
  if (auto* sprite = object().GetComponent<engine::ui::Sprite>()) {
    sprite->SetSpriteNamePixelPerfect(std::string(SpriteName(LobbyController::mode())));
  }
}

}  // namespace daifugo::lobby
