#pragma once
// The test switches that seed accounts and notices (all off by default). At start the listed
// devices' accounts take their marks (a moved device without an account gets one to move), and
// an account made later for a listed device takes its marks when it is made. Nothing of this
// is reachable through a request.

#include <string>
#include <string_view>

#include "Account.h"
#include "AccountStore.h"
#include "ServerSettings.h"

namespace daifugo::gameserver {

class TestSeeds {
 public:
  TestSeeds() = delete;

  static bool IsAccountFlag(std::string_view flag) { return AccountStore::IsOperatorFlag(flag); }
  // Moved devices, the account marks and the notices; `now` dates the notices.
  static void AtStart(AccountStore& store, const ServerSettings& settings, std::string_view now);
  // The marks of a new account's device, read back into `account`.
  static void OnCreate(AccountStore& store, const ServerSettings& settings, Account& account);
  // The device is given a new device id whenever it asks for its status.
  static bool Renews(const ServerSettings& settings, std::string_view termId);
};

}  // namespace daifugo::gameserver
