/*
 * Stands in for a banner network with a labelled placeholder. The public methods change the state
 * fields and then call Draw, which alone creates, updates or destroys the SDK banner to match
 * them. Creation and reload report to the manager in the same call, so no load is pending.
 */
#include "ads/AdPluginEditor.h"

#include "ads/AdConfig.h"
#include "ads/AdManager.h"
#include "ads/AdPluginNative.h"
#include "engine/Log.h"
#include "engine/sdk/AdSdk.h"

namespace kestrel::ad {

void AdPluginEditor::SetParameter(const AdParameterList& parameter) {
  std::string joined;
  for (std::size_t i = 0; i < parameter.size(); ++i) {
    // The separator goes before every item but the first, so "key" and 12 are logged as "key,12".
    if (i > 0) joined += ",";
    joined += ParameterText(parameter[i]);
  }
  engine::Log("SetParameter(" + joined + ")");
}

void AdPluginEditor::CreateBanner(Position where) {
  position = where;
  createdBanner = true;
  visible = true;
  Draw();
  GetComponent<AdManager>()->OnFinishCreateBanner("editor");
}

void AdPluginEditor::DestroyBanner() {
  createdBanner = false;
  visible = false;
  Draw();
}

void AdPluginEditor::SetVisible(bool show) {
  visible = show;
  // Before a banner is created this draws nothing, and CreateBanner later sets the flag to true
  // anyway.
  Draw();
}

void AdPluginEditor::Reload() {
  reloadCnt++;
  Draw();
  GetComponent<AdManager>()->OnFinishReloadBanner("true");
}

void AdPluginEditor::Draw() {
  engine::sdk::AdSdk& sdk = engine::sdk::AdSdk::Instance();
  const std::string label =
      std::string(AdConfig::Name(id)) + "\n reload count=" + std::to_string(reloadCnt);
  // The handle is zeroed after the destroy so that a later CreateBanner makes a new banner.
  if (!createdBanner) {
    if (banner_ != 0) sdk.DestroyBanner(banner_);
    banner_ = 0;
    return;
  }
  // The banner and its tap handler are made once; later draws only refresh the label and
  // visibility.
  if (banner_ == 0) {
    banner_ = sdk.CreateBanner("editor", label, AdPluginNative::GetBannerSize(),
                               static_cast<int>(position));
    const engine::Ref<AdManager> manager(GetComponent<AdManager>());
    sdk.SetBannerTapHandler(banner_, [manager] {
      if (manager) manager->OnClickBanner("editor");
    });
  }
  sdk.SetBannerLabel(banner_, label);
  sdk.SetBannerVisible(banner_, visible);
}

}  // namespace kestrel::ad
