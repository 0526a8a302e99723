#pragma once
// Transfer codes at rest. A code is a credential: the database holds, for the lookup, its keyed
// hash, and for showing it again to its owner's device, a sealed copy (AES-256-GCM). Both keys
// come from the server's secret, which lives outside the database, so a copy of the database
// alone gives no code away. Thread-safe (no state besides the keys).

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace daifugo::gameserver {

class AccountStoreCodes {
 public:
  explicit AccountStoreCodes(std::string_view secret);

  // The lookup form of a code: "h1:" and 64 hexadecimal digits.
  std::string Hash(std::string_view code) const;
  // The sealed form of a code: "s1:" and the hexadecimal nonce, ciphertext and tag.
  std::string Seal(std::string_view code) const;
  // The code of a sealed form, or nothing when it was not sealed with this secret.
  std::optional<std::string> Open(std::string_view sealed) const;
  // Whether a stored value is in the sealed form (else it is a plain code of an older database).
  static bool IsSealed(std::string_view stored);

 private:
  std::array<unsigned char, 32> hashKey_{};
  std::array<unsigned char, 32> sealKey_{};
};

}  // namespace daifugo::gameserver
