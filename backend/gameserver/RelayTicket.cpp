#include "RelayTicket.h"

#include <memory>

#include "HmacKey.h"
#include "wire/OnlineTicket.h"

namespace daifugo::gameserver {
namespace {

std::string Hex(const HmacKey::Mac& mac) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(2 * mac.size());
  for (const unsigned char byte : mac) {
    hex.push_back(kDigits[byte >> 4]);
    hex.push_back(kDigits[byte & 0x0f]);
  }
  return hex;
}

}  // namespace

std::function<std::string(std::int64_t)> RelayTicket::Signer(std::string secret) {
  // The key is made ready once; a ticket is then the user id, a dot and its MAC in lower-case
  // hex, as OnlineTicket::Sign makes it (which also answers for an empty secret).
  if (secret.empty()) {
    return [](std::int64_t userId) {
      return engine::net::wire::OnlineTicket::Sign(std::to_string(userId), {});
    };
  }
  auto key = std::make_shared<const HmacKey>(secret);
  return [key](std::int64_t userId) {
    const std::string id = std::to_string(userId);
    return id + "." + Hex(key->Of(id));
  };
}

}  // namespace daifugo::gameserver
