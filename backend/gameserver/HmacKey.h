#pragma once
// An HMAC-SHA256 key made ready once: the digest states after the padded key are kept, so
// that a MAC hashes only the message and copies two small states, with no allocation and no
// look-up of the algorithm. Safe from any thread (the kept states are only read).

#include <openssl/sha.h>

#include <array>
#include <string_view>

namespace daifugo::gameserver {

class HmacKey {
 public:
  using Mac = std::array<unsigned char, SHA256_DIGEST_LENGTH>;

  explicit HmacKey(std::string_view secret);

  Mac Of(std::string_view text) const;

 private:
  SHA256_CTX inner_{};  // after the key XOR ipad
  SHA256_CTX outer_{};  // after the key XOR opad
};

}  // namespace daifugo::gameserver
