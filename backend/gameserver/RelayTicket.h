#pragma once
// The relay's online ticket for a user id, signed with the server's secret.

#include <cstdint>
#include <functional>
#include <string>

namespace daifugo::gameserver {

class RelayTicket {
 public:
  static std::function<std::string(std::int64_t)> Signer(std::string secret);
};

}  // namespace daifugo::gameserver
