#pragma once
// The interstitial adapter of the "applovin" network: the SDK's preloaded interstitial, its
// events delivered to the object as engine messages.

#include "ads/AdPluginInterstitial.h"

namespace kestrel::ad {

class AdPluginInterstitialAppLovin : public AdPluginInterstitial {
 public:
  void SetParameter(const AdParameterList&) override {}
  void Ready() override;
  bool IsReady() override;
  void StartInterstitial() override;

 protected:
  void OnMessage(std::string_view method, std::string_view argument) override;
};

}  // namespace kestrel::ad
