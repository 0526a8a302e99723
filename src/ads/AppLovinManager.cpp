/*
 * Starts the AppLovin SDK on the first Initialize and remembers that in a process-wide flag, so
 * later calls only move the event target.
 */
#include "ads/AppLovinManager.h"

#include <cstdlib>

#include "ads/AdConfig.h"
#include "ads/AdManager.h"
#include "engine/Device.h"
#include "engine/sdk/AppLovinSdk.h"

namespace kestrel::ad {
namespace {
bool g_initialized = false;
}

bool AppLovinManager::initialized() {
  return g_initialized;
}

std::string AppLovinManager::SdkKey() {
  const char* key = std::getenv("DAIFUGO_APPLOVIN_SDK_KEY");
  return key != nullptr ? key : "";
}

void AppLovinManager::Initialize(const std::string& objectName) {
  // In development the flag stays false, so initialized() reports that no SDK is running.
  if (AdConfig::isDevelopmentEnvironment()) return;
  using engine::sdk::AppLovinSdk;
  if (g_initialized) {
    AppLovinSdk::SetEventTarget(objectName);
    return;
  }
  AppLovinSdk::SetSdkKey(SdkKey());
  AppLovinSdk::SetVerboseLogging(engine::Device::isDebugBuild() ? "true" : "false");
  // The target is set before the start, so events raised during it have a receiver.
  AppLovinSdk::SetEventTarget(objectName);
  AppLovinSdk::InitializeSdk();
  g_initialized = true;
}

void AppLovinManager::SetMute() {
  engine::sdk::AppLovinSdk::SetMuted(AdManager::instance().isMute ? "true" : "false");
}

void AppLovinManager::Reset() {
  // Only the flag is cleared, so the next Initialize repeats the whole setup.
  g_initialized = false;
}

}  // namespace kestrel::ad
