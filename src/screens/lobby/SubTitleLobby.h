// The lobby's title picture, by mode.
#pragma once

#include <string_view>

#include "engine/Component.h"
#include "services/LobbyMode.h"

namespace daifugo::lobby {

class SubTitleLobby : public engine::Component {
 public:
  static std::string_view SpriteName(services::LobbyMode mode);

 protected:
  void Start() override;
};

}  // namespace daifugo::lobby
