/*
 * Adds a request marker and a click callback to a player card so that a list can refill the same
 * row for different people. Build creates the widgets with both markers hidden, SetPlayer later
 * chooses the marker and stores the callback, and a press on the base sprite passes the row itself
 * to that callback.
 */
#include "screens/friends/PlayerViewFriends.h"

#include "engine/Object.h"
#include "engine/Templates.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "foundation/ui/UiBuild.h"

namespace daifugo {

void PlayerViewFriends::SetPlayer(Type rowType, const std::string& uniqueId,
                                  const std::string& name, const std::string& friendId,
                                  std::function<void(PlayerViewFriends&)> click) {
  // This has to precede the base call, which takes the new id. A reused row thus drops the icon
  // load of its former player, while a refill with the same player leaves it alone.
  if (this->uniqueId() != uniqueId) CancelLoadIcon();
  PlayerView::SetPlayer(uniqueId, name, friendId);
  type = rowType;
  onClick = std::move(click);
  if (engine::Object* marker = requested.get()) marker->SetActive(type == Type::RequestedTo);
  if (engine::Object* marker = hold.get()) marker->SetActive(type == Type::Hold);
}

void PlayerViewFriends::OnClick() {
  if (onClick) onClick(*this);
}

void PlayerViewFriends::RegisterTemplate() {
  // The existence test makes repeated calls harmless: only the first registers Build under the
  // name.
  if (!engine::Templates::Exists(kTemplate)) engine::Templates::Register(kTemplate, &Build);
}

void PlayerViewFriends::Build(engine::Object& root) {
  using namespace uibuild;
  auto* view = root.AddComponent<PlayerViewFriends>();
  engine::ui::Sprite* base = SpriteChild(root, "Base", "ui", "list_player_base", 580, 112, 0);
  base->object().AddComponent<engine::ui::BoxCollider>();
  auto* button = base->object().AddComponent<engine::ui::Button>();
  // The handler is attached once and looks up onClick at each press, so SetPlayer can replace the
  // callback without touching the button.
  button->onClick += [self = engine::Ref<PlayerViewFriends>(view)] {
    if (PlayerViewFriends* v = self.get()) v->OnClick();
  };
  BuildCard(root, *view, -220);
  engine::ui::Label* friendId = LabelChild(root, "FriendId", "", 24, 300, 36, 3, -20, -24);
  friendId->alignment = engine::ui::HAlign::Left;
  friendId->SetColor({0.45f, 0.47f, 0.5f, 1});
  view->friendIdLabel = friendId;
  view->requested =
      &SpriteChild(root, "Requested", "screens", "label_requesting", 130, 44, 4, 210, 0)->object();
  engine::ui::Sprite* hold = SpriteChild(root, "Hold", "ui", "button_orange", 130, 44, 4, 210, 0);
  LabelChild(hold->object(), "Label", "申請あり", 22, 120, 36, 5, 0, 1);
  view->hold = &hold->object();
  view->requested->SetActive(false);
  view->hold->SetActive(false);
}

}  // namespace daifugo
