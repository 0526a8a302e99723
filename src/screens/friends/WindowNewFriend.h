// Presents a new friend: a request accepted by either side. Its OK button closes it.
#pragma once

#include "screens/friends/WindowFriend.h"

namespace daifugo {

class WindowNewFriend : public WindowFriend {
 public:
  static void Build(engine::Object& root);
};

}  // namespace daifugo
