/*
 * Maps the SDK's static calls onto two AdSdk full-screen slots and turns their callbacks into text
 * messages for one target object. All settings sit in a single process-wide state. Set the event
 * target before the first load, or the result goes out under an empty object name.
 */
#include "engine/sdk/AppLovinSdk.h"

#include "engine/Application.h"
#include "engine/sdk/AdSdk.h"

namespace engine::sdk {
namespace {

constexpr const char* kInterstitial = "interstitial.3";
constexpr const char* kRewarded = "movie.3";

struct State {
  std::string key;
  std::string target;
  bool initialized = false;
  bool muted = false;
};

State& state() {
  static State s;
  return s;
}

// Reads the target when the event happens, so a target changed between a load and its result
// receives that result.
void Send(const char* event) {
  Application::SendEngineMessage(state().target, AppLovinSdk::kMethod, event);
}

}  // namespace

void AppLovinSdk::SetSdkKey(std::string key) {
  state().key = std::move(key);
}
void AppLovinSdk::SetVerboseLogging(const std::string&) {}
void AppLovinSdk::SetEventTarget(std::string objectName) {
  state().target = std::move(objectName);
}
void AppLovinSdk::InitializeSdk() {
  state().initialized = true;
}
bool AppLovinSdk::initialized() {
  return state().initialized;
}
void AppLovinSdk::SetMuted(const std::string& on) {
  // Only the exact text "true" sets the flag; "True" or "1" clears it.
  state().muted = on == "true";
}

void AppLovinSdk::PreloadInterstitial() {
  AdSdk::Instance().LoadFullScreen(kInterstitial,
                                   [](bool ok) { Send(ok ? "LOADEDINTER" : "LOADINTERFAILED"); });
}

bool AppLovinSdk::HasPreloadedInterstitial() {
  return AdSdk::Instance().IsLoaded(kInterstitial);
}

void AppLovinSdk::ShowInterstitial() {
  AdSdk::Instance().ShowFullScreen(kInterstitial, "AppLovin", [](AdSdk::FullScreenEnd end) {
    // The click goes out before the hidden event, which is sent however the ad ended, so a
    // listener can treat hidden as the last message of a show.
    if (end.clicked) Send("CLICKED");
    Send("HIDDENINTER");
  });
}

void AppLovinSdk::LoadRewardedInterstitial() {
  AdSdk::Instance().LoadFullScreen(
      kRewarded, [](bool ok) { Send(ok ? "LOADEDREWARDED" : "LOADREWARDEDFAILED"); });
}

bool AppLovinSdk::IsIncentReady() {
  return AdSdk::Instance().IsLoaded(kRewarded);
}

void AppLovinSdk::ShowRewardedInterstitial() {
  AdSdk::Instance().ShowFullScreen(kRewarded, "AppLovin rewarded", [](AdSdk::FullScreenEnd end) {
    if (end.clicked) Send("CLICKED");
    Send("HIDDENREWARDED");
  });
}

void AppLovinSdk::Reset() {
  // Clears the target too, so it must be set again; ads already loaded in AdSdk are not touched.
  state() = State{};
}

}  // namespace engine::sdk
