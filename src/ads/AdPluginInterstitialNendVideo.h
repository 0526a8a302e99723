#pragma once
// The video interstitial adapter of the "nend_video" network. A full-board adapter on the same
// object at the first Ready gives the video its fallback; after each show the SDK object is
// released, so the next Ready makes a new one.

#include <optional>
#include <string>
#include <utility>

#include "ads/AdPluginInterstitial.h"
#include "ads/FullScreenSdkAd.h"

namespace kestrel::ad {

class AdPluginInterstitialNendVideo : public AdPluginInterstitial {
 public:
  std::string apiKey;
  std::string spotId;
  // The fallback full board's spot id and key, when the video was made with one.
  std::optional<std::pair<int, std::string>> fallbackFullBoard;
  bool created = false;
  void SetParameter(const AdParameterList& parameter) override;
  void Ready() override;
  bool IsReady() override;
  void StartInterstitial() override;

 private:
  FullScreenSdkAd ad_{"interstitial.4", "nend interstitial video"};
};

}  // namespace kestrel::ad
