/*
 * Turns bytes from OpenSSL's generator into text, either drawn from a given alphabet or as
 * lowercase hex. Both go through Fill, which throws when the generator fails, so no text is ever
 * made from unfilled bytes.
 */
#include "RandomText.h"

#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace daifugo::gameserver {
namespace {

void Fill(std::vector<unsigned char>& bytes) {
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
    throw std::runtime_error("random generator failed");
  }
}

}  // namespace

std::string RandomText::From(std::string_view alphabet, std::size_t length) {
  // Rejection sampling keeps every character equally likely.
  const unsigned limit = 256 - 256 % alphabet.size();
  std::string text;
  // Spare bytes make a second fill rarely necessary, as some are rejected.
  std::vector<unsigned char> bytes(length * 2 + 8);
  while (text.size() < length) {
    Fill(bytes);
    for (unsigned char b : bytes) {
      // For 62 characters the limit is 248: bytes 248 to 255 would otherwise give the first 8
      // characters a fifth chance against four for the rest.
      if (b >= limit) continue;
      text += alphabet[b % alphabet.size()];
      if (text.size() == length) break;
    }
  }
  return text;
}

std::string RandomText::Hex(std::size_t count) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::vector<unsigned char> bytes(count);
  Fill(bytes);
  std::string text;
  for (unsigned char b : bytes) {
    text += kDigits[b >> 4];
    text += kDigits[b & 15];
  }
  return text;
}

}  // namespace daifugo::gameserver
