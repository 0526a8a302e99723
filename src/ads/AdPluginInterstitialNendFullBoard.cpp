/*
 * Loads and shows one full-board ad. Ready attaches the ad to the manager before loading, the
 * load's result sets isReady, and starting a show clears it, so every show needs a new successful
 * load.
 */
#include "ads/AdPluginInterstitialNendFullBoard.h"

#include "ads/AdManager.h"

namespace kestrel::ad {

void AdPluginInterstitialNendFullBoard::SetParameter(const AdParameterList& parameter) {
  apiKey = ParameterText(parameter.at(0));
  spotId = ParameterText(parameter.at(1));
}

void AdPluginInterstitialNendFullBoard::Ready() {
  // With either text empty no load starts, and isReady keeps its value.
  if (apiKey.empty() || spotId.empty()) return;
  ad_.Attach(*GetComponent<AdManager>());
  isReady = false;
  const engine::Ref<AdPluginInterstitialNendFullBoard> self(this);
  ad_.Load([self](bool ok) {
    if (!self) return;
    // Stored before the ready callbacks run, so they can rely on IsReady.
    self->isReady = ok;
    self->OnFinishReady();
  });
}

bool AdPluginInterstitialNendFullBoard::IsReady() {
  return isReady && ad_.IsLoaded();
}

void AdPluginInterstitialNendFullBoard::StartInterstitial() {
  isReady = false;
  const engine::Ref<AdPluginInterstitialNendFullBoard> self(this);
  ad_.Show([self](FullScreenSdkAd::End end) {
    if (!self) return;
    if (end.clicked) self->isClick = true;
    // Only a failure writes the flag; Show has already set it to false for this run.
    if (end.error) self->isError = true;
    self->isShowing = false;
  });
}

}  // namespace kestrel::ad
