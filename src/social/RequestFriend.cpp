#include "social/RequestFriend.h"

#include <stdexcept>

namespace daifugo {

std::string RequestFriend::GetMessageOfResult(FriendsManager::Result result,
                                              const FriendsManager& friends) {
  using Result = FriendsManager::Result;
  switch (result) {
    case Result::Success:
      return "友達申請をしました。";
    case Result::SuccessAccepts:
      return "相手からも友達申請があったため\r\n友達になりました。";
    case Result::ErrorOther:
      return friends.errorMessage;
    case Result::ErrorMaxFriends:
      return "すでに友達がいっぱいのため\r\n友達申請を出来ません。";
  }
  throw std::invalid_argument("result=" + std::to_string(static_cast<int>(result)));
}

}  // namespace daifugo
