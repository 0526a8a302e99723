#pragma once
// Initialises the AppLovin SDK once per process and points its events at an adapter's
// object. The SDK key is a setting (DAIFUGO_APPLOVIN_SDK_KEY) and is never logged.

#include <string>

namespace kestrel::ad {

class AppLovinManager {
 public:
  static bool initialized();
  static void Initialize(const std::string& objectName);
  // Passes the main ad manager's mute state to the SDK.
  static void SetMute();
  static std::string SdkKey();
  static void Reset();
};

}  // namespace kestrel::ad
