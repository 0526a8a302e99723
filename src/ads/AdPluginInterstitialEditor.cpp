/*
 * Imitates an interstitial network with a timer and a full-screen panel. Ready clears the loaded
 * flag and sets it a second later, StartInterstitial needs that flag, and closing the panel clears
 * it again, so each show needs its own Ready.
 */
#include "ads/AdPluginInterstitialEditor.h"

#include "ads/AdConfig.h"
#include "engine/Log.h"
#include "engine/sdk/AdSdk.h"

namespace kestrel::ad {

void AdPluginInterstitialEditor::SetParameter(const AdParameterList& parameter) {
  std::string joined;
  for (std::size_t i = 0; i < parameter.size(); ++i) {
    if (i > 0) joined += ",";
    joined += ParameterText(parameter[i]);
  }
  engine::Log("SetParameter(" + joined + ")");
}

void AdPluginInterstitialEditor::Ready() {
  loaded = false;
  Invoke("Loaded", 1.0, [this] {
    // Set before the callbacks run, so a callback that asks IsReady gets true.
    loaded = true;
    OnFinishReady();
  });
}

void AdPluginInterstitialEditor::StartInterstitial() {
  if (!loaded) {
    // Showing too early ends as an error, as with a real network that has nothing loaded.
    isShowing = false;
    isError = true;
    return;
  }
  engine::sdk::AdSdk& sdk = engine::sdk::AdSdk::Instance();
  sdk.MarkLoaded("editor");
  const engine::Ref<AdPluginInterstitialEditor> self(this);
  sdk.ShowFullScreen("editor", std::string(AdConfig::Name(id)),
                     [self](engine::sdk::AdSdk::FullScreenEnd end) {
                       if (!self) return;
                       if (end.clicked) self->isClick = true;
                       self->loaded = false;
                       // Cleared last, because the waiting Show may go on as soon as it sees
                       // false.
                       self->isShowing = false;
                     });
}

}  // namespace kestrel::ad
