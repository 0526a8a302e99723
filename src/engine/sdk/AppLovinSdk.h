// Desktop stand-in of the AppLovin SDK: one preloaded interstitial and one rewarded ad,
// driven through the scripted fake networks "interstitial.3" and "movie.3". It reports by
// engine messages "onAppLovinEventReceived" to its event target object, with the SDK's event
// texts ("LOADEDINTER", "LOADINTERFAILED", "CLICKED", "HIDDENINTER", "LOADEDREWARDED",
// "LOADREWARDEDFAILED", "HIDDENREWARDED").
#pragma once

#include <string>

namespace engine::sdk {

class AppLovinSdk {
 public:
  static constexpr const char* kMethod = "onAppLovinEventReceived";

  static void SetSdkKey(std::string key);
  static void SetVerboseLogging(const std::string& on);
  static void SetEventTarget(std::string objectName);
  static void InitializeSdk();
  static bool initialized();
  static void SetMuted(const std::string& on);

  static void PreloadInterstitial();
  static bool HasPreloadedInterstitial();
  static void ShowInterstitial();
  static void LoadRewardedInterstitial();
  static bool IsIncentReady();
  static void ShowRewardedInterstitial();

  // Back to an uninitialised SDK (tests).
  static void Reset();
};

}  // namespace engine::sdk
