// Hex helpers for byte-form tests: "01 36" <-> {0x01, 0x36}.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace daifugo::test {

// Characters that are not hex digits are skipped, and an odd last digit is dropped.
inline std::vector<uint8_t> Hex(std::string_view text) {
  std::vector<uint8_t> bytes;
  int nibbles = 0;
  uint8_t current = 0;
  for (char c : text) {
    int v = -1;
    if (c >= '0' && c <= '9') v = c - '0';
    if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    if (v < 0) continue;
    // No reset is needed between bytes: the cast pushes the old digits out, so after 01 the digits
    // 3 and 6 give 0x13, then 0x36.
    current = static_cast<uint8_t>((current << 4) | v);
    if (++nibbles % 2 == 0) bytes.push_back(current);
  }
  return bytes;
}

inline std::string ToHex(const std::vector<uint8_t>& bytes) {
  std::string text;
  // Exactly a space, two digits and the terminating null.
  char buf[4];
  for (size_t i = 0; i < bytes.size(); ++i) {
    std::snprintf(buf, sizeof buf, i ? " %02X" : "%02X", bytes[i]);
    text += buf;
  }
  return text;
}

}  // namespace daifugo::test
