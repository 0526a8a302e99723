#pragma once
// An account as the status answer leaves it, for title tests: a user with a name (so no
// first-boot form) or without one, and any further answer blocks.

#include <functional>
#include <string>

#include "server/AppServerData.h"
#include "server/MessagePackData.h"

namespace daifugo::testing {

inline MessagePackData TitleStatus(const std::string& nickname,
                                   const std::function<void(MessagePackData&)>& more = {}) {
  MessagePackData user;
  user.Set("user_id", "42");
  user.Set("user_code", "c");
  user.Set("friend_id", "1");
  MessagePackData game;
  game.Set("nickname", nickname);
  game.Set("inherit_code", "");
  MessagePackData answer;
  answer.Set("user", user);
  answer.Set("game", game);
  answer.Set("ccu_limit", "1");
  if (more) more(answer);
  return answer;
}

inline void SignInForTitle(const std::string& nickname = "たろう") {
  AppServerData::instance().Clear();
  AppServerData::instance().ParseResponse(TitleStatus(nickname));
}

}  // namespace daifugo::testing
