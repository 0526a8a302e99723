#include "RelayTicket.h"

namespace daifugo::gameserver {

std::function<std::string(std::int64_t)> RelayTicket::Signer(std::string secret) {
  // Until the shared ticket code is merged, no ticket is issued.
  return [secret = std::move(secret)](std::int64_t) { return std::string(); };
}

}  // namespace daifugo::gameserver
