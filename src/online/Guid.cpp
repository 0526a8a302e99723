/*
 * Makes a GUID text from 16 random bytes, two of which carry fixed bits.
 */
#include "online/Guid.h"

#include <array>
#include <cstdint>
#include <random>

namespace daifugo {

std::string Guid::NewText() {
  // Each thread seeds its own generator once, so calls need no lock.
  static thread_local std::mt19937_64 source{std::random_device{}()};
  std::array<std::uint8_t, 16> bytes{};
  for (auto& b : bytes) b = static_cast<std::uint8_t>(source());
  // The low four bits stay random: 0xAB becomes 0x4B.
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += kHex[bytes[i] >> 4];
    text += kHex[bytes[i] & 0x0F];
  }
  return text;
}

}  // namespace daifugo
