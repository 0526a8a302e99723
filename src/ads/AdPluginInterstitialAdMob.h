#pragma once
// The interstitial adapter of the "admob" network. The SDK calls from its own threads.

#include <string>

#include "ads/AdPluginInterstitial.h"
#include "ads/FullScreenSdkAd.h"

namespace kestrel::ad {

class AdPluginInterstitialAdMob : public AdPluginInterstitial {
 public:
  std::string adUnitId;
  void SetParameter(const AdParameterList& parameter) override;
  void Ready() override;
  bool IsReady() override;
  void StartInterstitial() override;

 private:
  FullScreenSdkAd ad_{"interstitial.2", "AdMob interstitial"};
};

}  // namespace kestrel::ad
