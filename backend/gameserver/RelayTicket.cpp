#include "RelayTicket.h"

#include "wire/OnlineTicket.h"

namespace daifugo::gameserver {

std::function<std::string(std::int64_t)> RelayTicket::Signer(std::string secret) {
  return [secret = std::move(secret)](std::int64_t userId) {
    return engine::net::wire::OnlineTicket::Sign(std::to_string(userId), secret);
  };
}

}  // namespace daifugo::gameserver
