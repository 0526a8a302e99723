/*
 * Turns the outcome of a friends operation into the line to show, and throws for a result that has
 * no line here.
 */
#include "screens/friends/FriendResultText.h"

#include <stdexcept>

namespace daifugo {

std::string FriendResultText::Of(FriendsManager::Result result, const std::string& success) {
  switch (result) {
    case FriendsManager::Result::Success:
      return success;
    case FriendsManager::Result::ErrorOther:
      return kError;
    default:
      throw std::invalid_argument("result=" + std::to_string(static_cast<int>(result)));
  }
}

}  // namespace daifugo
