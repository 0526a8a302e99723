// A row of the block list: the blocked player's card (id and name) with the real icon in
// place of the block picture the icon cache gives elsewhere, and a click callback.
#pragma once

#include <functional>

#include "foundation/ui/PlayerView.h"
#include "social/BlockListManager.h"

namespace daifugo {

class BlockView : public PlayerView {
 public:
  static constexpr const char* kTemplate = "BlockView";

  BlockListManager::PlayerInfo info;
  std::function<void(BlockView&)> onClick;

  // Fills the card; a block picture shown is replaced by the player's real icon.
  void SetBlock(const BlockListManager::PlayerInfo& player, std::function<void(BlockView&)> click);
  void OnClick();

  static void RegisterTemplate();
  static void Build(engine::Object& root);
};

}  // namespace daifugo
