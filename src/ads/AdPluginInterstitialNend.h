#pragma once
// The interstitial adapter of the "nend" network; its SDK reports on the main thread.

#include <string>

#include "ads/AdPluginInterstitial.h"
#include "ads/FullScreenSdkAd.h"

namespace kestrel::ad {

class AdPluginInterstitialNend : public AdPluginInterstitial {
 public:
  std::string apiKey;
  std::string spotId;
  std::atomic<bool> isLoaded{false};
  void SetParameter(const AdParameterList& parameter) override;
  void Ready() override;
  bool IsReady() override;
  void StartInterstitial() override;

 private:
  FullScreenSdkAd ad_{"interstitial.1", "nend interstitial"};
};

}  // namespace kestrel::ad
