/*
 * Computes and checks an HMAC-SHA256 over a user id, keyed with a shared secret. Sign appends the
 * MAC to the id as lower-case hex after a separator; Verify splits the text from its end,
 * recomputes the MAC for the id it finds and compares the two. Both use the same id check and the
 * same ComputeMac, so a change to either affects both sides.
 */
#include "wire/OnlineTicket.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <array>
#include <cstdint>

namespace engine::net::wire {
namespace {

constexpr std::size_t kMacBytes = 32;  // SHA-256
constexpr std::size_t kMacHexLength = kMacBytes * 2;
constexpr char kSeparator = '.';

using Mac = std::array<unsigned char, kMacBytes>;

std::optional<Mac> ComputeMac(std::string_view userId, std::string_view secret) {
  Mac mac{};
  unsigned int length = 0;
  const unsigned char* result = HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
                                     reinterpret_cast<const unsigned char*>(userId.data()),
                                     userId.size(), mac.data(), &length);
  if (result == nullptr || length != kMacBytes) return std::nullopt;
  return mac;
}

std::string ToHex(const Mac& mac) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(kMacHexLength);
  for (unsigned char byte : mac) {
    hex.push_back(kDigits[byte >> 4]);
    hex.push_back(kDigits[byte & 0x0f]);
  }
  return hex;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;  // upper case is not produced by Sign, so it is not accepted either
}

std::optional<Mac> FromHex(std::string_view hex) {
  // The exact length keeps index 2 * i + 1 inside the view for each of the 32 bytes.
  if (hex.size() != kMacHexLength) return std::nullopt;
  Mac mac{};
  for (std::size_t i = 0; i < kMacBytes; ++i) {
    const int high = HexValue(hex[2 * i]);
    const int low = HexValue(hex[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    mac[i] = static_cast<unsigned char>(high << 4 | low);
  }
  return mac;
}

// The limit counts bytes, so an id with multi-byte characters reaches it with fewer than 128
// characters.
bool IsAcceptableUserId(std::string_view userId) {
  return !userId.empty() && userId.size() <= OnlineTicket::kMaxUserIdLength;
}

}  // namespace

std::string OnlineTicket::Sign(std::string_view userId, std::string_view secret) {
  if (!IsAcceptableUserId(userId) || secret.empty()) return {};
  const auto mac = ComputeMac(userId, secret);
  if (!mac) return {};
  std::string ticket(userId);
  ticket.push_back(kSeparator);
  ticket += ToHex(*mac);
  return ticket;
}

std::optional<std::string> OnlineTicket::Verify(std::string_view ticket, std::string_view secret) {
  if (secret.empty()) return std::nullopt;
  // The MAC is the fixed-length tail, so user ids may themselves contain the separator.
  if (ticket.size() < kMacHexLength + 2) return std::nullopt;
  // The shortest ticket let through has 66 characters, giving 66 - 64 - 1 = 1, an id of one
  // character. The size check above also keeps this unsigned subtraction from wrapping.
  const std::size_t separatorAt = ticket.size() - kMacHexLength - 1;
  if (ticket[separatorAt] != kSeparator) return std::nullopt;
  const std::string_view userId = ticket.substr(0, separatorAt);
  if (!IsAcceptableUserId(userId)) return std::nullopt;
  const auto given = FromHex(ticket.substr(separatorAt + 1));
  const auto expected = ComputeMac(userId, secret);
  if (!given || !expected) return std::nullopt;
  // Plain memcmp may stop at the first difference, and its timing would then depend on how many
  // bytes match.
  if (CRYPTO_memcmp(given->data(), expected->data(), kMacBytes) != 0) return std::nullopt;
  return std::string(userId);
}

}  // namespace engine::net::wire
