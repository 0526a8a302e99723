#include "social/BadgeFriendNotification.h"

#include <string>

#include "social/FriendNotificationManager.h"
#include "social/FriendsManager.h"

namespace daifugo {

void BadgeFriendNotification::Start() {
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
  if (numberLabel && count > 0) numberLabel->SetText(std::to_string(count));
}

}  // namespace daifugo
