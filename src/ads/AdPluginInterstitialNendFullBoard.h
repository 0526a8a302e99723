/*
 * Declares an adapter whose state lasts for one load and one show, and whose key and spot id also
 * serve the video interstitial adapter.
 */
#pragma once
// The full-board interstitial adapter of the "nend_full" network.

#include <string>

#include "ads/AdPluginInterstitial.h"
#include "ads/FullScreenSdkAd.h"

namespace kestrel::ad {

class AdPluginInterstitialNendFullBoard : public AdPluginInterstitial {
 public:
  std::string apiKey;
  // Kept as text, but the video adapter parses it as an integer when it takes this board as its
  // fallback.
  std::string spotId;
  // True from a successful load until the next Ready or show.
  std::atomic<bool> isReady{false};
  void SetParameter(const AdParameterList& parameter) override;
  void Ready() override;
  bool IsReady() override;
  void StartInterstitial() override;

 private:
  FullScreenSdkAd ad_{"interstitial.5", "nend full board"};
};

}  // namespace kestrel::ad
