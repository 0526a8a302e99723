#include "HmacKey.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>

namespace daifugo::gameserver {

HmacKey::HmacKey(std::string_view secret) {
  mac_ = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
  if (mac_ == nullptr) return;
  keyed_ = EVP_MAC_CTX_new(mac_);
  char digest[] = "SHA256";
  const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
                               OSSL_PARAM_construct_end()};
  if (keyed_ != nullptr &&
      EVP_MAC_init(keyed_, reinterpret_cast<const unsigned char*>(secret.data()), secret.size(),
                   params) != 1) {
    EVP_MAC_CTX_free(keyed_);
    keyed_ = nullptr;
  }
}

HmacKey::~HmacKey() {
  EVP_MAC_CTX_free(keyed_);
  EVP_MAC_free(mac_);
}

std::optional<HmacKey::Mac> HmacKey::Of(std::string_view text) const {
  if (keyed_ == nullptr) return std::nullopt;
  EVP_MAC_CTX* ctx = EVP_MAC_CTX_dup(keyed_);
  if (ctx == nullptr) return std::nullopt;
  Mac mac{};
  std::size_t length = 0;
  const bool ok =
      EVP_MAC_update(ctx, reinterpret_cast<const unsigned char*>(text.data()), text.size()) == 1 &&
      EVP_MAC_final(ctx, mac.data(), &length, mac.size()) == 1 && length == mac.size();
  EVP_MAC_CTX_free(ctx);
  if (!ok) return std::nullopt;
  return mac;
}

}  // namespace daifugo::gameserver
