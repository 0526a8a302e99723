// Online ticket: the game server vouches for a user id, the relay checks it. The ticket is
// "<userId>.<hex HMAC-SHA256(userId)>" so it travels as printable text in any protocol.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine::net::wire {

struct OnlineTicket {
  // Longest user id a ticket carries; longer ids are refused by both sides.
  static constexpr std::size_t kMaxUserIdLength = 128;

  // Signs `userId` with `secret`. An empty or overlong id, or an empty secret, gives "".
  static std::string Sign(std::string_view userId, std::string_view secret);

  // The user id the ticket was signed for, or nothing when it is malformed, signed with
  // another secret or altered. The MAC comparison takes the same time for every input.
  static std::optional<std::string> Verify(std::string_view ticket, std::string_view secret);
};

}  // namespace engine::net::wire
