// A row of the friend-room list: the host's player card, the match percent of the room's rule
// against the user's, the players in the room and a join button.
#pragma once

#include <functional>
#include <optional>

#include "engine/Ref.h"
#include "foundation/ui/PlayerView.h"
#include "online/RoomInfoRv.h"

namespace daifugo::lobby {

class RoomViewFriend : public PlayerView {
 public:
  static constexpr const char* kTemplate = "RoomViewFriend";

  std::optional<RoomInfoRv> room;
  engine::Ref<engine::ui::Label> ruleMatchingPer;
  engine::Ref<engine::ui::Label> playerNum;
  std::function<void(const RoomInfoRv&)> onJoin;  // the list window's row join

  void SetRoom(const RoomInfoRv& info);
  void OnButtonJoin();

  static void Build(engine::Object& root);
  static void RegisterTemplate();
};

}  // namespace daifugo::lobby
