#pragma once
// The configuration replies of "/index.php/get_adnetwork": for the main ad type the banner,
// interstitial and movie networks of the settings, for "kestrel" the in-house banner with
// its promoted apps; every scalar a MessagePack string (unless the test switch sends
// priorities as integers), with the reload interval and the two switches of every reply.

#include <string>

#include "AdServerSettings.h"
#include "wire/ProtocolValue.h"

namespace daifugo::adserver {

class AdCatalog {
 public:
  explicit AdCatalog(const AdServerSettings& settings) : settings_(settings) {}

  // `base` is the server's own address, for the promo banners' links.
  engine::net::wire::ProtocolValue Reply(const std::string& adType, const std::string& base) const;
  // The switches every reply carries.
  engine::net::wire::ProtocolValue Switches() const;

 private:
  engine::net::wire::ProtocolValue Priority(const std::string& priority) const;
  engine::net::wire::ProtocolValue Entries(const std::vector<AdNetworkEntry>& entries,
                                           const char* codeKey) const;

  const AdServerSettings& settings_;
};

}  // namespace daifugo::adserver
