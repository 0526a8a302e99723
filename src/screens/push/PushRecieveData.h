#pragma once
// One friend-match invitation as read from a push message: the room's game id, the inviter's
// user id, the room's password (empty for a friends room), the message and the send time on
// the local clock.

#include <map>
#include <optional>
#include <string>

#include "wire/GameServerDate.h"

namespace daifugo {

struct PushRecieveData {
  using DateTime = engine::net::wire::DateTime;

  std::string gameId;
  std::string playerId;
  std::string password;
  std::string text;
  DateTime sendDate{};

  bool hasPassword() const { return !password.empty(); }

  // The invitation of a stored message (its six members); an unreadable "send_date" reads as
  // the epoch, which shows as a long-past time rather than losing the invitation.
  static PushRecieveData FromData(const std::map<std::string, std::string>& data);
  // The local clock now, in the form of sendDate.
  static DateTime LocalNow();
};

}  // namespace daifugo
