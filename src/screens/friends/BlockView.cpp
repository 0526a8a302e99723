/*
 * Fills one row of the block list and passes its clicks on to the owner's callback. The card is
 * filled first; if it then shows the cache's block picture, the player's block flag is cleared and
 * the icon is loaded again.
 */
#include "screens/friends/BlockView.h"

#include "engine/Object.h"
#include "engine/Templates.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "foundation/ui/UiBuild.h"
#include "server/IconCache.h"

namespace daifugo {

void BlockView::SetBlock(const BlockListManager::PlayerInfo& player,
                         std::function<void(BlockView&)> click) {
  // Compared before SetPlayer gives the card its new id: a row reused for another player must not
  // receive the previous player's late icon.
  if (uniqueId() != player.uniqueId) CancelLoadIcon();
  info = player;
  onClick = std::move(click);
  SetPlayer(player.uniqueId, player.name, "");
  IconCache* cache = IconCache::instance();
  engine::ui::TextureWidget* picture = icon.get();
  if (cache == nullptr || picture == nullptr || !cache->icon_block) return;
  // Any other picture is left alone. The flag cleared below stays cleared until
  // FriendsController::OnButtonBack sets it again.
  if (picture->texture() != cache->icon_block) return;
  // The list shows whom the user blocked: the real icon, fetched again.
  cache->SetBlock(player.uniqueId, false);
  LoadIcon();
}

void BlockView::OnClick() {
  if (onClick) onClick(*this);
}

void BlockView::RegisterTemplate() {
  if (!engine::Templates::Exists(kTemplate)) engine::Templates::Register(kTemplate, &Build);
}

void BlockView::Build(engine::Object& root) {
  using namespace uibuild;
  auto* view = root.AddComponent<BlockView>();
  engine::ui::Sprite* base = SpriteChild(root, "Base", "ui", "list_player_base", 580, 112, 0);
  base->object().AddComponent<engine::ui::BoxCollider>();
  auto* button = base->object().AddComponent<engine::ui::Button>();
  button->onClick += [self = engine::Ref<BlockView>(view)] {
    if (BlockView* v = self.get()) v->OnClick();
  };
  BuildCard(root, *view, -220);
  SpriteChild(root, "Blocked", "screens", "label_block", 130, 44, 4, 210, 0);
}

}  // namespace daifugo
