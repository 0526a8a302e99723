/*
 * Loads and shows a video ad whose setup lasts for one show. The first Ready after a show marks it
 * created and looks up the fallback board; further calls to Ready only load again. The end of the
 * show clears created, which makes IsReady false until Ready runs again.
 */
#include "ads/AdPluginInterstitialNendVideo.h"

#include "ads/AdManager.h"
#include "ads/AdPluginInterstitialNendFullBoard.h"
#include "server/MessagePackData.h"

namespace kestrel::ad {

void AdPluginInterstitialNendVideo::SetParameter(const AdParameterList& parameter) {
  apiKey = ParameterText(parameter.at(0));
  spotId = ParameterText(parameter.at(1));
}

void AdPluginInterstitialNendVideo::Ready() {
  if (!created) {
    if (apiKey.empty() || spotId.empty()) return;
    created = true;
    // Dropped first, so a board found for an earlier video does not stay when the object no longer
    // has one.
    fallbackFullBoard.reset();
    if (auto* fullBoard = GetComponent<AdPluginInterstitialNendFullBoard>()) {
      // The board's SetParameter must have run by now, because its spot id is parsed here and must
      // be a number.
      fallbackFullBoard.emplace(daifugo::MessagePackData::ParseInt(fullBoard->spotId, "spot_id"),
                                fullBoard->apiKey);
    }
  }
  ad_.Attach(*GetComponent<AdManager>());
  const engine::Ref<AdPluginInterstitialNendVideo> self(this);
  ad_.Load([self](bool) {
    // Fired for a failed load too; IsReady then depends on the ad's own state.
    if (self) self->OnFinishReady();
  });
}

bool AdPluginInterstitialNendVideo::IsReady() {
  return created && ad_.IsLoaded();
}

void AdPluginInterstitialNendVideo::StartInterstitial() {
  const engine::Ref<AdPluginInterstitialNendVideo> self(this);
  ad_.Show([self](FullScreenSdkAd::End end) {
    if (!self) return;
    if (end.clicked) self->isClick = true;
    self->isError = end.error;
    self->isShowing = false;
    self->created = false;  // the SDK object is released; the next Ready makes a new one
  });
}

}  // namespace kestrel::ad
