/*
 * Extracts the number of seats from a Base64 rule string. Read decodes the text, checks the short
 * header, and then picks three bits out of the packed fields that follow; a failed check gives
 * nothing.
 */
#include "RuleSeats.h"

#include <openssl/evp.h>

#include <cstdint>
#include <vector>

namespace daifugo::gameserver {
namespace {

constexpr std::size_t kMaxRuleString = 256;
constexpr int kTimeBits = 6;  // the allotted time comes first
constexpr int kSeatBits = 3;

std::optional<std::vector<std::uint8_t>> DecodeBase64(std::string_view text) {
  if (text.empty() || text.size() > kMaxRuleString || text.size() % 4 != 0) return std::nullopt;
  std::vector<std::uint8_t> bytes(text.size() / 4 * 3);
  const int length =
      EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                      static_cast<int>(text.size()));
  if (length < 0) return std::nullopt;
  // EVP_DecodeBlock counts padding as zero bytes: eight characters ending in one '=' report 6
  // bytes, of which 5 are real.
  std::size_t padding = 0;
  while (padding < 2 && text[text.size() - 1 - padding] == '=') ++padding;
  bytes.resize(static_cast<std::size_t>(length) - padding);
  return bytes;
}

bool IsKnownVersion(std::uint8_t c) {
  return c >= '2' && c <= '6';
}

}  // namespace

std::optional<int> RuleSeats::Read(std::string_view ruleString) {
  const std::optional<std::vector<std::uint8_t>> bytes = DecodeBase64(ruleString);
  // A one-character version text, the bit-field byte count, then the bit fields.
  if (!bytes || bytes->size() < 5 || (*bytes)[0] != 1 || !IsKnownVersion((*bytes)[1])) {
    return std::nullopt;
  }
  const std::size_t fieldBytes = (*bytes)[2];
  // The seat bits are 6 to 8, so they reach into the second field byte.
  if (fieldBytes < 2 || bytes->size() < 3 + fieldBytes) return std::nullopt;
  const auto bit = [&](int i) {
    return ((*bytes)[3 + static_cast<std::size_t>(i / 8)] >> (i % 8)) & 1;
  };
  int seats = 0;
  // Bits are taken lowest first. Field bytes c0 00 have bits 6 and 7 set, giving 1 + 2 = 3 seats;
  // 00 01 has only bit 8 set, giving 4.
  for (int i = 0; i < kSeatBits; ++i) seats |= bit(kTimeBits + i) << i;
  if (seats < 2 || seats > 5) return std::nullopt;
  return seats;
}

}  // namespace daifugo::gameserver
