// The digest's own state functions are deprecated in favour of the provider interface, which
// allocates a context for every MAC; their state is a plain struct that can be copied.
#define OPENSSL_SUPPRESS_DEPRECATED

#include "HmacKey.h"

namespace daifugo::gameserver {
namespace {

constexpr std::size_t kBlock = SHA256_CBLOCK;

SHA256_CTX Absorbed(const std::array<unsigned char, kBlock>& key, unsigned char pad) {
  std::array<unsigned char, kBlock> block{};
  for (std::size_t i = 0; i < kBlock; ++i) block[i] = key[i] ^ pad;
  SHA256_CTX ctx;
  SHA256_Init(&ctx);
  SHA256_Update(&ctx, block.data(), block.size());
  return ctx;
}

}  // namespace

HmacKey::HmacKey(std::string_view secret) {
  // A key longer than a block is replaced by its digest; a shorter one is padded with zeros.
  std::array<unsigned char, kBlock> key{};
  if (secret.size() > kBlock) {
    SHA256(reinterpret_cast<const unsigned char*>(secret.data()), secret.size(), key.data());
  } else {
    for (std::size_t i = 0; i < secret.size(); ++i) key[i] = static_cast<unsigned char>(secret[i]);
  }
  inner_ = Absorbed(key, 0x36);
  outer_ = Absorbed(key, 0x5c);
}

HmacKey::Mac HmacKey::Of(std::string_view text) const {
  Mac inner{};
  SHA256_CTX ctx = inner_;
  SHA256_Update(&ctx, text.data(), text.size());
  SHA256_Final(inner.data(), &ctx);
  Mac mac{};
  ctx = outer_;
  SHA256_Update(&ctx, inner.data(), inner.size());
  SHA256_Final(mac.data(), &ctx);
  return mac;
}

}  // namespace daifugo::gameserver
