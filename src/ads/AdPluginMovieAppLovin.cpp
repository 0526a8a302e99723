/*
 * Runs the rewarded ad through the SDK's static calls and learns how loads and shows ended from
 * the event texts given to OnMessage. A development environment loads nothing, and a show there
 * fails at once.
 */
#include "ads/AdPluginMovieAppLovin.h"

#include "ads/AdConfig.h"
#include "ads/AppLovinManager.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/sdk/AppLovinSdk.h"

namespace kestrel::ad {

using engine::sdk::AppLovinSdk;

void AdPluginMovieAppLovin::Ready() {
  if (AdConfig::isDevelopmentEnvironment()) return;
  AppLovinManager::Initialize(object().name());
  AppLovinSdk::LoadRewardedInterstitial();
}

bool AdPluginMovieAppLovin::IsReady() {
  return !AdConfig::isDevelopmentEnvironment() && AppLovinSdk::IsIncentReady();
}

void AdPluginMovieAppLovin::StartMovie() {
  if (AdConfig::isDevelopmentEnvironment()) {
    // Clearing isShowing here lets the wait in Show end, since no movie was started that could end
    // it.
    isError = true;
    isShowing = false;
    return;
  }
  AppLovinManager::SetMute();
  AppLovinSdk::ShowRewardedInterstitial();
}

void AdPluginMovieAppLovin::OnMessage(std::string_view method, std::string_view ev) {
  if (method != AppLovinSdk::kMethod) return;
  if (engine::Device::isDebugBuild()) {
    engine::Log("onAppLovinEventReceived(ev=" + std::string(ev) + ")");
  }
  // A failed load finishes Ready as well.
  if (ev == "LOADEDREWARDED" || ev == "LOADREWARDEDFAILED") {
    OnFinishReady();
  } else if (ev == "HIDDENREWARDED") {
    isShowing = false;
    isComplete = true;
    AppLovinSdk::LoadRewardedInterstitial();
  }
}

}  // namespace kestrel::ad
