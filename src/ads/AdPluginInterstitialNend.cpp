/*
 * Loads and shows one SDK ad, keeping its own loaded flag beside the SDK's state. An ad counts as
 * ready only when both agree.
 */
#include "ads/AdPluginInterstitialNend.h"

namespace kestrel::ad {

void AdPluginInterstitialNend::SetParameter(const AdParameterList& parameter) {
  apiKey = ParameterText(parameter.at(0));
  spotId = ParameterText(parameter.at(1));
}

void AdPluginInterstitialNend::Ready() {
  // Cleared first, so an earlier result cannot pass for the new load's.
  isLoaded = false;
  const engine::Ref<AdPluginInterstitialNend> self(this);
  ad_.Load([self](bool ok) {
    if (!self) return;
    self->isLoaded = ok;
    self->OnFinishReady();
  });
}

bool AdPluginInterstitialNend::IsReady() {
  return isLoaded && ad_.IsLoaded();
}

void AdPluginInterstitialNend::StartInterstitial() {
  // The ad is used up by the attempt to show it, so IsReady is false from here until another load
  // succeeds.
  isLoaded = false;
  const engine::Ref<AdPluginInterstitialNend> self(this);
  ad_.Show([self](FullScreenSdkAd::End end) {
    if (!self) return;
    if (end.clicked) self->isClick = true;
    self->isError = end.error;
    // The click and error flags are written before this one, which releases the waiting Show.
    self->isShowing = false;
  });
}

}  // namespace kestrel::ad
