/*
 * Drives the preloaded interstitial through static SDK calls and learns the outcome from engine
 * messages. Ready starts the preload, StartInterstitial shows the ad, and OnMessage turns event
 * names into the ready event and the flags. In the development environment the SDK is not called.
 */
#include "ads/AdPluginInterstitialAppLovin.h"

#include "ads/AdConfig.h"
#include "ads/AppLovinManager.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/sdk/AppLovinSdk.h"

namespace kestrel::ad {

using engine::sdk::AppLovinSdk;

void AdPluginInterstitialAppLovin::Ready() {
  if (AdConfig::isDevelopmentEnvironment()) return;
  // The object's name is handed over before the preload, since the events come back to this object
  // as messages.
  AppLovinManager::Initialize(object().name());
  AppLovinSdk::PreloadInterstitial();
}

bool AdPluginInterstitialAppLovin::IsReady() {
  return !AdConfig::isDevelopmentEnvironment() && AppLovinSdk::HasPreloadedInterstitial();
}

void AdPluginInterstitialAppLovin::StartInterstitial() {
  if (AdConfig::isDevelopmentEnvironment()) {
    isShowing = false;
    isError = true;
    return;
  }
  // The mute setting is applied again before each show.
  AppLovinManager::SetMute();
  AppLovinSdk::ShowInterstitial();
}

void AdPluginInterstitialAppLovin::OnMessage(std::string_view method, std::string_view ev) {
  // The object can receive other engine messages, so only the SDK's method name is handled.
  if (method != AppLovinSdk::kMethod) return;
  if (engine::Device::isDebugBuild()) {
    engine::Log("onAppLovinEventReceived(ev=" + std::string(ev) + ")");
  }
  // Success and failure both end the load; callers use IsReady to tell them apart.
  if (ev == "LOADEDINTER" || ev == "LOADINTERFAILED") {
    OnFinishReady();
  } else if (ev == "CLICKED") {
    isClick = true;
  } else if (ev == "HIDDENINTER") {
    // Only this event ends a started show; a click leaves the wait running.
    isShowing = false;
  }
}

}  // namespace kestrel::ad
