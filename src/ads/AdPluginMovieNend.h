#pragma once
// The movie adapter of the "nend" network: the SDK's rewarded video, loaded again after each
// show.

#include <string>

#include "ads/AdPluginMovie.h"
#include "ads/FullScreenSdkAd.h"

namespace kestrel::ad {

class AdPluginMovieNend : public AdPluginMovie {
 public:
  std::string apiKey;
  std::string spotId;
  bool created = false;

  void SetParameter(const AdParameterList& parameter) override;
  void Ready() override;
  bool IsReady() override;
  void StartMovie() override;

 private:
  void Load();

  FullScreenSdkAd ad_{"movie.5", "nend rewarded video"};
};

}  // namespace kestrel::ad
