/*
 * Hashes the bytes in one OpenSSL call and spells the digest out in hexadecimal; a failed call
 * gives an empty string.
 */
#include "wire/Sha256.h"

#include <openssl/evp.h>

#include <array>

namespace engine::net::wire {

std::string Sha256Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1) {
    return {};
  }
  std::string hex;
  hex.reserve(2 * length);
  for (unsigned int i = 0; i < length; ++i) {
    // The high half goes first: 0xa7 becomes a7.
    hex.push_back(kDigits[digest[i] >> 4]);
    hex.push_back(kDigits[digest[i] & 0x0f]);
  }
  return hex;
}

}  // namespace engine::net::wire
