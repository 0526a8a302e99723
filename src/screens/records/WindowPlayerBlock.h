// The result scene's block-reason pop-up, made anew for one row: the player's card and the
// reason drop-down; Block blocks with the chosen reason and the game's id, Cancel only
// closes. Closing destroys the pop-up.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "foundation/ui/DropDownView.h"
#include "foundation/ui/PlayerView.h"

namespace daifugo {

class PlayerViewGameResult;

class WindowPlayerBlock : public engine::Component {
 public:
  static constexpr const char* kTemplate = "WindowPlayerBlock";

  engine::Ref<PlayerView> playerView;
  engine::Ref<DropDownView> reason;
  engine::Ref<PlayerViewGameResult> view;

  void Open(PlayerViewGameResult& row);
  void OnButtonBlock();
  void OnButtonCancel();

  static void Build(engine::Object& root);
};

}  // namespace daifugo
