#pragma once
// The movie adapter of the engine maker's own video network: ready when the SDK has an ad,
// completed only when the movie was watched to its end.

#include <string>

#include "ads/AdPluginMovie.h"
#include "ads/FullScreenSdkAd.h"

namespace kestrel::ad {

class AdPluginMovieEngineAds : public AdPluginMovie {
 public:
  bool isSupported = true;
  std::string gameId;

  void SetParameter(const AdParameterList& parameter) override;
  void Ready() override;
  bool IsReady() override;
  void StartMovie() override;

 private:
  FullScreenSdkAd ad_{"movie.1", "Engine Ads"};
};

}  // namespace kestrel::ad
