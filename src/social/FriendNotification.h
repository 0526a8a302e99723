#pragma once
// One pending friend notice: a request the user sent was accepted, or one was received.

#include <cstdint>

#include "social/FriendInfoRv.h"

namespace daifugo {

struct FriendNotification {
  enum class Type : std::int32_t { NewFriend = 0, RequestedFrom = 1 };
  Type type = Type::NewFriend;
  FriendInfoRv friend_;
};

}  // namespace daifugo
