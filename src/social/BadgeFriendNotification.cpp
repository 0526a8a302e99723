/*
 * Shows the number of pending friend notices on a badge, counting once at start and once more
 * after the friend list has been reloaded. Build creates the hidden disc and label, and Start
 * launches the task that does both counts.
 */
#include "social/BadgeFriendNotification.h"

#include <string>

#include "engine/ui/Sprite.h"
#include "foundation/ui/UiBuild.h"
#include "social/FriendNotificationManager.h"
#include "social/FriendsManager.h"

namespace daifugo {

void BadgeFriendNotification::Start() {
  // The member keeps the task after Start returns, while the reload is still awaited.
  running_ = Run();
}

engine::Task BadgeFriendNotification::Run() {
  Show();
  if (FriendsManager* friends = FriendsManager::instance()) {
    engine::Task reload = friends->ReloadFrinedsList();
    co_await reload;
  }
  Show();
}

void BadgeFriendNotification::Show() {
  const std::size_t count = FriendNotificationManager::instance().notifications.size();
  if (root) root->SetActive(count > 0);
  // At zero the label keeps its old text, unseen because the disc is hidden.
  if (numberLabel && count > 0) numberLabel->SetText(std::to_string(count));
}

}  // namespace daifugo

namespace daifugo {

BadgeFriendNotification& BadgeFriendNotification::Build(engine::Object& root, float x, float y,
                                                        int depth) {
  using namespace uibuild;
  auto* badge = root.AddComponent<BadgeFriendNotification>();
  engine::ui::Sprite* disc = SpriteChild(root, "Badge", "ui", "button_red", 52, 52, depth, x, y);
  // The badge toggles the disc, not the object that carries this component.
  badge->root = &disc->object();
  badge->numberLabel = LabelChild(disc->object(), "Number", "", 28, 44, 40, depth + 1, 0, 1);
  disc->object().SetActive(false);
  return *badge;
}

}  // namespace daifugo
