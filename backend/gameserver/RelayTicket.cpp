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
  // The key is made ready once; a ticket is then the user id, a dot and the MAC in lower-case
  // hex, as OnlineTicket::Sign makes it (which stays the fallback).
  auto key = std::make_shared<const HmacKey>(secret);
  return [secret = std::move(secret), key](std::int64_t userId) {
    const std::string id = std::to_string(userId);
    const std::optional<HmacKey::Mac> mac = secret.empty() ? std::nullopt : key->Of(id);
    if (!mac) return engine::net::wire::OnlineTicket::Sign(id, secret);
    return id + "." + Hex(*mac);
  };
}

}  // namespace daifugo::gameserver
