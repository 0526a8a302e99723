// The result line of a withdrawn request or an ended friendship.
#pragma once

#include <string>

#include "social/FriendsManager.h"

namespace daifugo {

struct FriendResultText {
  static constexpr const char* kError = "エラーが発生しました。";
  // `success` on Success, the error line on ErrorOther; any other result throws "result=".
  static std::string Of(FriendsManager::Result result, const std::string& success);
};

}  // namespace daifugo
