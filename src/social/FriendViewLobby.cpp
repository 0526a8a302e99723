/*
 * Builds a friend row from sprites and repaints it as its permission flag changes. SetFriend fills
 * the row, SetPermission sets the flag from outside and OnClick flips it; each flag change goes
 * through UpdateColor, which recolours the widgets that Build collected. RegisterTemplate makes
 * Build available under kTemplate and does nothing on a repeated call.
 */
#include "social/FriendViewLobby.h"

#include "engine/Templates.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "foundation/ui/UiBuild.h"

namespace daifugo {

void FriendViewLobby::SetFriend(const FriendInfoRv& info, bool permission, engine::Object* target) {
  friendInfo = info;
  permissionFlag = permission;
  notifyTarget = target;
  SetPlayer(info.uniqueId, info.name, info.friendId);
  UpdateColor();
}

void FriendViewLobby::SetPermission(bool on) {
  // Unlike a click, this sends no message, so the target can set the flag without being notified
  // of its own change.
  if (permissionFlag == on) return;
  permissionFlag = on;
  UpdateColor();
}

void FriendViewLobby::OnClick() {
  permissionFlag = !permissionFlag;
  UpdateColor();
  // Sent after the flag has flipped, so that a target reading permissionFlag gets the new value.
  // With no target set, or one already gone, the click only recolours the row.
  if (engine::Object* target = notifyTarget.get()) {
    target->SendMessage(kNotifyMessage, object().name());
  }
}

void FriendViewLobby::UpdateColor() {
  const engine::Color colour =
      permissionFlag ? engine::Color::White() : engine::Color{0.5f, 0.5f, 0.5f, 1};
  for (const engine::Ref<engine::ui::Widget>& w : widgets) {
    if (engine::ui::Widget* widget = w.get()) widget->SetColor(colour);
  }
}

void FriendViewLobby::RegisterTemplate() {
  if (!engine::Templates::Exists(kTemplate)) engine::Templates::Register(kTemplate, &Build);
}

void FriendViewLobby::Build(engine::Object& root) {
  using namespace uibuild;
  auto* row = root.AddComponent<FriendViewLobby>();
  engine::ui::Sprite* base = SpriteChild(root, "Base", "ui", "list_player_base", 600, 110, 0);
  // The whole row is the button; its press shade is a clear layer of its own, so that it
  // never fights the permission colours.
  engine::ui::Sprite* hit = SpriteChild(root, "Hit", "ui", "white", 600, 110, 6);
  hit->SetColor({1, 1, 1, 0});
  hit->object().AddComponent<engine::ui::BoxCollider>();
  auto* button = hit->object().AddComponent<engine::ui::Button>();
  button->defaultColor = {1, 1, 1, 0};
  button->pressedColor = {0, 0, 0, 0.15f};
  button->onClick += [row] { row->OnClick(); };
  BuildCard(root, *row, -240);
  engine::ui::Sprite* check = SpriteChild(root, "Check", "ui", "button_green", 70, 70, 2, 240, 0);
  LabelChild(check->object(), "Mark", "✓", 40, 60, 60, 3);
  row->widgets = {base, check};
  // Has to follow the assignment above, which would drop the icon again; a row without an icon
  // recolours just the base and the check.
  if (engine::ui::TextureWidget* icon = row->icon.get()) row->widgets.emplace_back(icon);
}

}  // namespace daifugo
