/*
 * Supplies the base counter with the friends list's size, limit and update event; without a
 * manager the count is 0 and there is no event.
 */
#include "screens/friends/NumberOfFriend.h"

#include "social/FriendsManager.h"

namespace daifugo {

int NumberOfFriend::Count() const {
  const FriendsManager* friends = FriendsManager::instance();
  return friends != nullptr ? static_cast<int>(friends->friends.size()) : 0;
}

int NumberOfFriend::Capacity() const {
  return FriendsManager::FRIENDS_MAX;
}

engine::Event<>* NumberOfFriend::Updates() const {
  FriendsManager* friends = FriendsManager::instance();
  return friends != nullptr ? &friends->onUpdate : nullptr;
}

}  // namespace daifugo
