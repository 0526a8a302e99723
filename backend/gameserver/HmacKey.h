#pragma once
// An HMAC-SHA256 key made ready once: each MAC starts from a copy of the keyed state, so that
// no MAC looks up the algorithm again or hashes the key. Safe from any thread.

#include <array>
#include <optional>
#include <string_view>

struct evp_mac_st;
struct evp_mac_ctx_st;

namespace daifugo::gameserver {

class HmacKey {
 public:
  using Mac = std::array<unsigned char, 32>;

  explicit HmacKey(std::string_view secret);
  ~HmacKey();
  HmacKey(const HmacKey&) = delete;
  HmacKey& operator=(const HmacKey&) = delete;

  // The MAC of `text`; nothing when the library failed.
  std::optional<Mac> Of(std::string_view text) const;

 private:
  evp_mac_st* mac_ = nullptr;
  evp_mac_ctx_st* keyed_ = nullptr;  // null: the key could not be set
};

}  // namespace daifugo::gameserver
