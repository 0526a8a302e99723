/*
 * Gives a transfer code its two stored forms, under two keys derived from one secret. Hash is
 * repeatable, so a typed code can be found by comparing hashes; Seal uses a fresh nonce each time,
 * so its result can be opened again but not searched for. Seal and Open must agree on the byte
 * layout of nonce, ciphertext and tag, written as hexadecimal after a prefix. A failure to seal
 * throws, while a value that cannot be opened comes back as nothing.
 */
#include "AccountStoreCodes.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace daifugo::gameserver {
namespace {

// Both prefixes are part of stored data: with a changed one, existing rows would no longer match
// or be recognized as sealed.
constexpr std::string_view kHashPrefix = "h1:";
constexpr std::string_view kSealPrefix = "s1:";
// 12 bytes is the default nonce length of GCM in OpenSSL, so neither Seal nor Open sets a length;
// another value here would need that call in both.
constexpr int kNonceBytes = 12;
constexpr int kTagBytes = 16;

// HMAC-SHA256 with the secret as key and the purpose as message, which fills the 32 bytes exactly.
// Different purposes give unrelated keys. The purpose texts must stay as they are, or stored
// hashes and sealed codes stop matching.
std::array<unsigned char, 32> Derived(std::string_view secret, std::string_view purpose) {
  std::array<unsigned char, 32> key{};
  unsigned int length = 0;
  HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
       reinterpret_cast<const unsigned char*>(purpose.data()), purpose.size(), key.data(), &length);
  return key;
}

std::string Hex(const unsigned char* bytes, std::size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < size; ++i) {
    out.push_back(kDigits[bytes[i] >> 4]);
    out.push_back(kDigits[bytes[i] & 15]);
  }
  return out;
}

// Accepts only the lower-case form Hex writes; an odd length or another character gives nothing.
// For example "1f" becomes 1 * 16 + 15 = 31.
std::optional<std::vector<unsigned char>> FromHex(std::string_view text) {
  if (text.size() % 2 != 0) return std::nullopt;
  std::vector<unsigned char> out;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    int value = 0;
    for (const char c : text.substr(i, 2)) {
      const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
      if (digit < 0) return std::nullopt;
      value = value * 16 + digit;
    }
    out.push_back(static_cast<unsigned char>(value));
  }
  return out;
}

using Cipher = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The owning pointer frees the context on each way out, exceptions included.
Cipher NewCipher() {
  Cipher cipher(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  if (!cipher) throw std::runtime_error("transfer codes: no cipher");
  return cipher;
}

}  // namespace

AccountStoreCodes::AccountStoreCodes(std::string_view secret)
    : hashKey_(Derived(secret, "transfer code lookup")),
      sealKey_(Derived(secret, "transfer code seal")) {}

// Looks at the prefix alone, so true does not promise that Open succeeds. A text shorter than the
// prefix is simply not sealed.
bool AccountStoreCodes::IsSealed(std::string_view stored) {
  return stored.substr(0, kSealPrefix.size()) == kSealPrefix;
}

// The code is hashed exactly as given, so a difference in case or a stray space gives another
// hash.
std::string AccountStoreCodes::Hash(std::string_view code) const {
  unsigned char digest[32];
  unsigned int length = 0;
  HMAC(EVP_sha256(), hashKey_.data(), static_cast<int>(hashKey_.size()),
       reinterpret_cast<const unsigned char*>(code.data()), code.size(), digest, &length);
  return std::string(kHashPrefix) + Hex(digest, length);
}

std::string AccountStoreCodes::Seal(std::string_view code) const {
  // A 12-character code takes 12 + 12 + 16 = 40 bytes, thus 80 hexadecimal digits after the
  // prefix.
  std::vector<unsigned char> out(kNonceBytes + code.size() + kTagBytes);
  // GCM loses its protection when a nonce repeats under one key, so each sealing draws a new one
  // and stops if none can be had.
  if (RAND_bytes(out.data(), kNonceBytes) != 1)
    throw std::runtime_error("transfer codes: no nonce");
  const Cipher cipher = NewCipher();
  int length = 0;
  const bool sealed =
      EVP_EncryptInit_ex(cipher.get(), EVP_aes_256_gcm(), nullptr, sealKey_.data(), out.data()) ==
          1 &&
      EVP_EncryptUpdate(cipher.get(), out.data() + kNonceBytes, &length,
                        reinterpret_cast<const unsigned char*>(code.data()),
                        static_cast<int>(code.size())) == 1 &&
      EVP_EncryptFinal_ex(cipher.get(), out.data() + kNonceBytes + length, &length) == 1 &&
      EVP_CIPHER_CTX_ctrl(cipher.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes,
                          out.data() + kNonceBytes + code.size()) == 1;
  if (!sealed) throw std::runtime_error("transfer codes: cannot seal");
  return std::string(kSealPrefix) + Hex(out.data(), out.size());
}

std::optional<std::string> AccountStoreCodes::Open(std::string_view stored) const {
  if (!IsSealed(stored)) return std::nullopt;
  const std::optional<std::vector<unsigned char>> bytes =
      FromHex(stored.substr(kSealPrefix.size()));
  // Anything under 28 bytes cannot hold a nonce and a tag, and would make textBytes negative
  // below.
  if (!bytes || bytes->size() < kNonceBytes + kTagBytes) return std::nullopt;
  std::vector<unsigned char> tag(bytes->end() - kTagBytes, bytes->end());
  const int textBytes = static_cast<int>(bytes->size()) - kNonceBytes - kTagBytes;
  std::string code(static_cast<std::size_t>(textBytes), '\0');
  const Cipher cipher = NewCipher();
  int length = 0;
  // The tag must be set before the final call, which checks it. Until that succeeds the decrypted
  // bytes are unverified, so code is returned only when the whole chain has passed.
  const bool opened =
      EVP_DecryptInit_ex(cipher.get(), EVP_aes_256_gcm(), nullptr, sealKey_.data(),
                         bytes->data()) == 1 &&
      EVP_DecryptUpdate(cipher.get(), reinterpret_cast<unsigned char*>(code.data()), &length,
                        bytes->data() + kNonceBytes, textBytes) == 1 &&
      EVP_CIPHER_CTX_ctrl(cipher.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes, tag.data()) == 1 &&
      EVP_DecryptFinal_ex(cipher.get(), reinterpret_cast<unsigned char*>(code.data()) + length,
                          &length) == 1;
  if (!opened) return std::nullopt;
  return code;
}

}  // namespace daifugo::gameserver
