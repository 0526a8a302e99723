// A row of the friend list and of the recent opponents: a player card with a marker for a
// request the user sent and one for a request received, and a click callback.
#pragma once

#include <functional>
#include <string>

#include "engine/Ref.h"
#include "foundation/ui/PlayerView.h"

namespace daifugo {

class PlayerViewFriends : public PlayerView {
 public:
  static constexpr const char* kTemplate = "PlayerViewFriends";
  enum class Type { Normal = 0, RequestedTo = 1, Hold = 2 };

  engine::Ref<engine::Object> requested;
  engine::Ref<engine::Object> hold;
  Type type = Type::Normal;
  std::function<void(PlayerViewFriends&)> onClick;

  // Fills the card; `requested` shows only for RequestedTo, `hold` only for Hold.
  void SetPlayer(Type rowType, const std::string& uniqueId, const std::string& name,
                 const std::string& friendId, std::function<void(PlayerViewFriends&)> click);
  void OnClick();

  static void RegisterTemplate();
  static void Build(engine::Object& root);
};

}  // namespace daifugo
