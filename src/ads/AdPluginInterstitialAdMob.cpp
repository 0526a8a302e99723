/*
 * Connects the shared interstitial steps to one full-screen SDK ad: Ready loads it, and
 * StartInterstitial shows it or fails at once when none is loaded. The callbacks test their
 * reference to the adapter before they use it.
 */
#include "ads/AdPluginInterstitialAdMob.h"

#include "ads/AdManager.h"
#include "engine/Device.h"
#include "engine/Log.h"

namespace kestrel::ad {

void AdPluginInterstitialAdMob::SetParameter(const AdParameterList& parameter) {
  adUnitId = ParameterText(parameter.at(0));
  if (engine::Device::isDebugBuild()) engine::Log("SetParameter(" + adUnitId + ")");
}

void AdPluginInterstitialAdMob::Ready() {
  ad_.Attach(*GetComponent<AdManager>());
  const engine::Ref<AdPluginInterstitialAdMob> self(this);
  // The result is ignored because the ready event marks the end of a load, good or bad; IsReady
  // tells which.
  ad_.Load([self](bool) {
    if (self) self->OnFinishReady();
  });
}

bool AdPluginInterstitialAdMob::IsReady() {
  return ad_.IsLoaded();
}

void AdPluginInterstitialAdMob::StartInterstitial() {
  if (!ad_.IsLoaded()) {
    // Clearing the flag lets the wait in Show end at once instead of waiting for an ad that never
    // starts.
    isShowing = false;
    isError = true;
    return;
  }
  const engine::Ref<AdPluginInterstitialAdMob> self(this);
  ad_.Show([self](FullScreenSdkAd::End end) {
    if (!self) return;
    // The error is stored before isShowing drops, so whoever wakes from the wait already sees it.
    if (end.error) self->isError = true;
    self->isShowing = false;
  });
}

}  // namespace kestrel::ad
