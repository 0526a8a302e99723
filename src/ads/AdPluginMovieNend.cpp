/*
 * Loads and plays the rewarded video once both apiKey and spotId are set; created records that,
 * and while it is false Ready finishes at once and a show fails. Each end of a show starts the
 * next load.
 */
#include "ads/AdPluginMovieNend.h"

#include "ads/AdManager.h"

namespace kestrel::ad {

void AdPluginMovieNend::SetParameter(const AdParameterList& parameter) {
  apiKey = ParameterText(parameter.at(0));
  spotId = ParameterText(parameter.at(1));
}

void AdPluginMovieNend::Ready() {
  if (!created && !apiKey.empty() && !spotId.empty()) created = true;
  if (!created) {
    OnFinishReady();
    return;
  }
  Load();
}

void AdPluginMovieNend::Load() {
  ad_.Attach(*GetComponent<AdManager>());
  const engine::Ref<AdPluginMovieNend> self(this);
  ad_.Load([self](bool) {
    if (self) self->OnFinishReady();
  });
}

bool AdPluginMovieNend::IsReady() {
  return created && ad_.IsLoaded();
}

void AdPluginMovieNend::StartMovie() {
  if (!created) {
    isError = true;
    isShowing = false;
    return;
  }
  const engine::Ref<AdPluginMovieNend> self(this);
  ad_.Show([self](FullScreenSdkAd::End end) {
    if (!self) return;
    if (end.completed) self->isComplete = true;
    if (end.error) self->isError = true;
    // The result flags are set before this ends the wait in Show.
    self->isShowing = false;
    self->Load();
  });
}

}  // namespace kestrel::ad
