/*
 * Wraps one full-screen SDK ad: Ready loads it, IsReady asks whether it is loaded, and StartMovie
 * plays it and turns its end report into the flags that Show relies on.
 */
#include "ads/AdPluginMovieEngineAds.h"

namespace kestrel::ad {

void AdPluginMovieEngineAds::SetParameter(const AdParameterList& parameter) {
  if (!parameter.empty()) gameId = ParameterText(parameter.front());
}

void AdPluginMovieEngineAds::Ready() {
  isSupported = true;  // the desktop stand-in plays on every machine
  const engine::Ref<AdPluginMovieEngineAds> self(this);
  ad_.Load([self](bool) {
    if (self) self->OnFinishReady();
  });
}

bool AdPluginMovieEngineAds::IsReady() {
  return isSupported && ad_.IsLoaded();
}

void AdPluginMovieEngineAds::StartMovie() {
  if (!isSupported) {
    isError = true;
    isShowing = false;
    return;
  }
  const engine::Ref<AdPluginMovieEngineAds> self(this);
  ad_.Show([self](FullScreenSdkAd::End end) {
    if (!self) return;
    self->isComplete = end.completed && !end.error;
    if (end.error) self->isError = true;
    // Cleared last, so that isComplete and isError are settled when the wait in Show ends.
    self->isShowing = false;
  });
}

}  // namespace kestrel::ad
