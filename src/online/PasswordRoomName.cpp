#include "online/PasswordRoomName.h"

#include <openssl/evp.h>

#include <array>
#include <stdexcept>

namespace daifugo {
namespace {

int g_iterations = 100000;

}  // namespace

void PasswordRoomName::SetIterations(int iterations) {
  g_iterations = iterations < 1 ? 1 : iterations;
}

int PasswordRoomName::iterations() {
  return g_iterations;
}

std::string PasswordRoomName::Create(std::string_view password, std::string_view lobbyName) {
  std::array<unsigned char, 32> key{};
  const int ok = PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                                   reinterpret_cast<const unsigned char*>(lobbyName.data()),
                                   static_cast<int>(lobbyName.size()), g_iterations, EVP_sha256(),
                                   static_cast<int>(key.size()), key.data());
  if (ok != 1) throw std::runtime_error("password hash failed");
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (unsigned char b : key) {
    text += kHex[b >> 4];
    text += kHex[b & 0x0F];
  }
  return text;
}

}  // namespace daifugo
