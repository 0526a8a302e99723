#pragma once
// "/index.php/get_adnetwork": the configuration of one ad type, with the device's measures.

#include <string>
#include <vector>

#include "ads/AdNetworkReply.h"
#include "ads/Connector.h"

namespace kestrel::ad {

class ConnectorGetAdNetwork : public Connector {
 public:
  using Connector::Connect;  // the HTTP exchange stays reachable beside the request
  using AdInfo = AdNetworkReply::AdInfo;
  using MovieInfo = AdNetworkReply::MovieInfo;
  using InterstitialInfo = AdNetworkReply::InterstitialInfo;

  std::vector<AdInfo> adInfos;
  int reloadTime = 0;
  std::vector<MovieInfo> movieInfos;
  std::vector<InterstitialInfo> interstitialInfos;

  engine::Task Connect(std::string adType);
};

}  // namespace kestrel::ad
