#pragma once
// The friend request of a request window: the request for the card's player and the texts of
// its outcomes.

#include <string>

#include "social/FriendsManager.h"

namespace daifugo {

class RequestFriend {
 public:
  // The text shown for a request's outcome; the server's text for a refusal.
  static std::string GetMessageOfResult(FriendsManager::Result result,
                                        const FriendsManager& friends);
};

}  // namespace daifugo
