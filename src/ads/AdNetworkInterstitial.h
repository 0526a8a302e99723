#pragma once
// An interstitial slot: one interstitial network of the configuration.

#include "ads/AdNetworkFullScreen.h"
#include "ads/AdNetworkIds.h"
#include "ads/AdPluginInterstitial.h"

namespace kestrel::ad {

class AdNetworkInterstitial : public AdNetworkFullScreen<AdPluginInterstitial, InterstitialId> {
 public:
  bool IsClick() const;

 protected:
  AdPluginInterstitial* MakePlugin() override;
};

}  // namespace kestrel::ad
