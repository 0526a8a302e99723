#pragma once
// The own account as the game-server client's account record holds it.

#include <string>

namespace daifugo::services {

struct Account {
  std::string userId;       // the user's numeric id as decimal text; empty before the first status
  std::string userName;     // the nickname
  std::string friendId;     // the friend id without blanks
  bool isLockTime = false;  // nationwide games give every player 10 s of allotted time
  std::string onlineTicket =
      {};  // the relay's admission ticket for this user, from the status answer
};

}  // namespace daifugo::services
