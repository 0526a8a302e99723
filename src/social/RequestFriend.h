#pragma once
// The friend request of a request window: the request for the card's player under the
// connecting overlay, and the texts of its outcomes.

#include <functional>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "foundation/ui/PlayerView.h"
#include "social/FriendsManager.h"

namespace daifugo {

class DialogConnecting;

class RequestFriend : public engine::Component {
 public:
  engine::Ref<PlayerView> playerView;
  std::function<DialogConnecting*()> getConnecting;
  std::function<void(FriendsManager::Result)> onResult;

  // Stores the overlay and the result callback; with a found player also fills the card.
  void Open(std::function<DialogConnecting*()> connecting,
            std::function<void(FriendsManager::Result)> result,
            const std::optional<FriendInfoRv>& found = std::nullopt);
  // Sends the request for the card's player.
  engine::Task OnButtonRequest();

  // The text shown for a request's outcome; the server's text for a refusal.
  static std::string GetMessageOfResult(FriendsManager::Result result,
                                        const FriendsManager& friends);
};

}  // namespace daifugo
