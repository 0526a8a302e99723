#pragma once
// The configuration reply of "/index.php/get_adnetwork": the banner, movie and interstitial
// networks with their priorities and parameters, and the banner reload interval. Entries of
// an unknown network code are skipped; a known entry lacking a key it needs, or with a
// priority (or banner spot id) that is not an integer, makes the whole reply fail.

#include <vector>

#include "ads/AdNetworkIds.h"
#include "ads/AdParameter.h"
#include "wire/ProtocolValue.h"

namespace kestrel::ad {

class AdNetworkReply {
 public:
  struct AdInfo {
    AdNetworkId id = AdNetworkId::None;
    int priority = 0;
    AdParameterList parameter;
  };
  struct MovieInfo {
    MovieId id = MovieId::None;
    int priority = 0;
    AdParameterList parameter;
  };
  struct InterstitialInfo {
    InterstitialId id = InterstitialId::None;
    int priority = 0;
    AdParameterList parameter;
  };

  std::vector<AdInfo> adInfos;
  int reloadTime = 0;
  std::vector<MovieInfo> movieInfos;
  std::vector<InterstitialInfo> interstitialInfos;

  // Throws (MessagePackError) on a known entry that cannot be read.
  static AdNetworkReply Parse(const engine::net::wire::ProtocolValue& map);
};

}  // namespace kestrel::ad
