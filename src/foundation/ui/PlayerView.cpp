/*
 * Fills the card's labels and fetches its icon without blocking. SetPlayer stores the player and
 * clears loadedIcon; the load then runs at once if the card is active, otherwise from Start or
 * OnEnable. One ticket stands for the pending delivery, so a new load or CancelLoadIcon can
 * withdraw it.
 */
#include "foundation/ui/PlayerView.h"

#include "engine/Object.h"
#include "engine/ui/Sprite.h"
#include "foundation/ui/UiArt.h"
#include "foundation/ui/UiBuild.h"
#include "services/GameServer.h"
#include "services/Services.h"

namespace daifugo {

std::string PlayerView::InsertSpace(const std::string& friendId) {
  std::string text = friendId;
  // The step is 4 because each group is three characters and a blank. An id that is already spaced
  // passes unchanged.
  for (std::size_t pos = 3; pos < text.size(); pos += 4) {
    if (text[pos] != ' ') text.insert(pos, 1, ' ');
  }
  return text;
}

void PlayerView::SetPlayer(const std::string& uniqueId, const std::string& playerName,
                           const std::string& friendId) {
  uniqueId_ = uniqueId;
  playerName_ = playerName;
  friendId_ = friendId;
  if (engine::ui::Label* l = nameLabel.get()) l->SetText(playerName);
  if (engine::ui::Label* l = friendIdLabel.get()) l->SetText(InsertSpace(friendId));
  loadedIcon = false;
  if (object().activeInHierarchy()) LoadIcon();
}

void PlayerView::SetPlayerOwn() {
  const services::Account own = services::Services::Server().OwnAccount();
  SetPlayer(own.userId, own.userName, own.friendId);
}

void PlayerView::LoadIcon() {
  if (!uniqueId_.empty()) {
    engine::Ref<PlayerView> self(this);
    const std::string wanted = uniqueId_;
    using Icon = services::GameServer::Icon;
    // The former request is withdrawn before its ticket is overwritten by the new one.
    services::Services::Server().CancelIconTicket(iconTicket_);
    Icon now = services::Services::Server().SubscribeIcon(
        wanted,
        [self, wanted](Icon late) {
          PlayerView* card = self.get();
          // The card may be gone or show another player by now; a late icon must not land on the
          // wrong name.
          if (!card || card->uniqueId_ != wanted) return;
          card->iconTicket_ = 0;
          if (engine::ui::TextureWidget* i = card->icon.get()) i->SetTexture(std::move(late));
        },
        &iconTicket_);
    if (!now) now = UiArt::Icon("icon_default");
    if (engine::ui::TextureWidget* i = icon.get()) i->SetTexture(std::move(now));
  }
  // Means that the load was asked for, not that the picture has arrived, so enabling the card
  // again does not ask twice.
  loadedIcon = true;
}

void PlayerView::CancelLoadIcon() {
  // This card's pending delivery only: other cards showing the same user keep theirs.
  services::Services::Server().CancelIconTicket(iconTicket_);
  iconTicket_ = 0;
  // Set to true so that Start and OnEnable do not restart the load; the next SetPlayer clears it.
  loadedIcon = true;
}

void PlayerView::Start() {
  // Until this is set OnEnable does nothing, which lets autoSetOwn choose the player before the
  // first load.
  started_ = true;
  if (autoSetOwn) SetPlayerOwn();
  if (!loadedIcon) LoadIcon();
}

void PlayerView::OnEnable() {
  if (started_ && !loadedIcon) LoadIcon();
}

void PlayerView::BuildCard(engine::Object& root, PlayerView& view, float iconX) {
  using namespace uibuild;
  engine::Object* iconObject = Child(root, "Icon", iconX, 0);
  auto* picture = iconObject->AddComponent<engine::ui::TextureWidget>();
  picture->SetSize(88, 88);
  picture->SetDepth(2);
  engine::ui::Label* name = LabelChild(root, "Name", "", 30, 300, 44, 3, iconX + 70 + 150, 16);
  name->alignment = engine::ui::HAlign::Left;
  name->SetColor(kTextDark);
  view.icon = picture;
  view.nameLabel = name;
}

void PlayerView::Build(engine::Object& root) {
  using namespace uibuild;
  auto* view = root.AddComponent<PlayerView>();
  SpriteChild(root, "Base", "ui", "list_player_base", 580, 112, 0);
  BuildCard(root, *view, -220);
  engine::ui::Label* friendId = LabelChild(root, "FriendId", "", 24, 300, 36, 3, 0, -24);
  friendId->alignment = engine::ui::HAlign::Left;
  friendId->SetColor({0.45f, 0.47f, 0.5f, 1});
  view->friendIdLabel = friendId;
}

}  // namespace daifugo
