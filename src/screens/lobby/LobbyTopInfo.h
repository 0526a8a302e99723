// The lobby's header: a message alone, or a message with the player card of a room's host.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine::ui {
class Label;
}

namespace daifugo {
class PlayerView;
}

namespace daifugo::lobby {

class LobbyTopInfo : public engine::Component {
 public:
  engine::Ref<engine::Object> messageRoot;
  engine::Ref<engine::ui::Label> message;
  engine::Ref<engine::Object> roomInfoRoot;
  engine::Ref<engine::ui::Label> messageRoomInfo;
  engine::Ref<PlayerView> playerView;

  void Open(const std::string& text);
  void OpenWithRoomInfo(const std::string& text, std::int32_t userId, const std::string& userName);
  void Close();
  // The text shown now (either part).
  std::string text() const;

  static LobbyTopInfo& Build(engine::Object& root);
};

}  // namespace daifugo::lobby
