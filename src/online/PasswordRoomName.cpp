/*
 * Turns a typed password and a lobby name into a room name and a join proof. Derive stretches the
 * password into one 32-byte key, and Label draws each value from that key. The result depends only
 * on the two inputs and the shared iteration count.
 */
#include "online/PasswordRoomName.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <array>
#include <stdexcept>

namespace daifugo {
namespace {

// Shared by the whole process. Clients with different counts get different names from the same
// word and would not meet.
int g_iterations = 100000;

using Key = std::array<unsigned char, 32>;

std::string Hex(const unsigned char* bytes, std::size_t size) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (std::size_t i = 0; i < size; ++i) {
    // The high half of the byte goes first, so 0x3A becomes "3a".
    text += kHex[bytes[i] >> 4];
    text += kHex[bytes[i] & 0x0F];
  }
  return text;
}

std::string Label(const Key& key, std::string_view label) {
  Key out{};
  unsigned int length = 0;
  if (HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
           reinterpret_cast<const unsigned char*>(label.data()), label.size(), out.data(),
           &length) == nullptr) {
    throw std::runtime_error("password hash failed");
  }
  // SHA-256 gives 32 bytes, so the text is 64 characters long.
  return Hex(out.data(), length);
}

}  // namespace

void PasswordRoomName::SetIterations(int iterations) {
  // PBKDF2 needs at least one round, so 0 and negative values become 1.
  g_iterations = iterations < 1 ? 1 : iterations;
}

int PasswordRoomName::iterations() {
  return g_iterations;
}

PasswordRoomName::Keys PasswordRoomName::Derive(std::string_view password,
                                                std::string_view lobbyName) {
  Key key{};
  const int ok = PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                                   reinterpret_cast<const unsigned char*>(lobbyName.data()),
                                   static_cast<int>(lobbyName.size()), g_iterations, EVP_sha256(),
                                   static_cast<int>(key.size()), key.data());
  if (ok != 1) throw std::runtime_error("password hash failed");
  // The label texts are part of the result: changing one changes that value for every password.
  return {Label(key, "room name"), Label(key, "join proof")};
}

std::string PasswordRoomName::Create(std::string_view password, std::string_view lobbyName) {
  return Derive(password, lobbyName).name;
}

}  // namespace daifugo
