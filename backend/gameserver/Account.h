#pragma once
// One account row of the game server.

#include <cstdint>
#include <string>

namespace daifugo::gameserver {

struct Account {
  std::int64_t userId = 0;
  std::string termId;  // empty once the device has left the account
  std::string userCode;
  std::string friendId;
  std::string nickname;
  std::string inheritCode;
  int iconStatus = -1;
  bool ngName = false;
  bool lockChat = false;
  bool lockTime = false;
  bool lockName = false;
  bool lockZenkoku = false;
  std::string pnToken;
  bool moved = false;  // transferred to another device; this device must start anew
};

struct Notice {
  std::int64_t id = 0;
  std::string date;
  std::string title;
  std::string text;
};

}  // namespace daifugo::gameserver
