#pragma once
// The interstitial placeholder of the development environment: ready one second after it is
// asked, shown as a full-screen panel with the network's name and "Close".

#include "ads/AdNetworkIds.h"
#include "ads/AdPluginInterstitial.h"

namespace kestrel::ad {

class AdPluginInterstitialEditor : public AdPluginInterstitial {
 public:
  InterstitialId id = InterstitialId::None;
  bool loaded = false;

  void SetParameter(const AdParameterList& parameter) override;
  void Ready() override;
  bool IsReady() override { return loaded; }
  void StartInterstitial() override;
};

}  // namespace kestrel::ad
