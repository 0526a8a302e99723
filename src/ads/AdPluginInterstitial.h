#pragma once
// The base of interstitial adapters; Show sets the flags, starts the SDK's ad and waits
// while it shows.

#include "ads/AdPluginFullScreen.h"

namespace kestrel::ad {

class AdPluginInterstitial : public AdPluginFullScreen {
 public:
  std::atomic<bool> isClick{false};

  virtual void StartInterstitial() = 0;
  engine::Task Show();
};

}  // namespace kestrel::ad
