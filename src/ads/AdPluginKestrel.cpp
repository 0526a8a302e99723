/*
 * Shows in-house banners in a view of its own instead of an SDK banner. SetParameter stores the
 * records and lowers the priority of apps already installed, CreateBanner makes the view, and each
 * Reload picks a record by priority and loads it into that view. The picked record is remembered
 * so that the next reload can choose a different one.
 */
#include "ads/AdPluginKestrel.h"

#include <algorithm>
#include <climits>

#include "ads/AdManager.h"
#include "ads/AdView.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/sdk/CrossPromotionClass.h"

namespace kestrel::ad {

bool AdPluginKestrel::IsInstalledApp(std::string_view packegeId) {
  try {
    return engine::sdk::CrossPromotionClass::isInstalledApp(packegeId);
  } catch (const std::exception&) {
    // A failed lookup counts as not installed, so the banner keeps its normal priority.
    return false;
  }
}

// Gives installed apps half the smallest priority, so they are picked less often. With 10 and 6
// the smallest is 6, and an installed app gets 3.
void AdPluginKestrel::DemoteInstalled(std::vector<AdInfo>& infos,
                                      const std::function<bool(std::string_view)>& isInstalled) {
  int smallest = INT_MAX;
  for (const AdInfo& info : infos) smallest = std::min(smallest, info.priority);
  int demoted = smallest / 2;
  // Halving 1 would give 0 in integers, so all priorities are doubled first: 1 and 3 become 2 and
  // 6, and an installed app gets 1. The ratios between the others stay the same.
  if (smallest >= -1 && smallest <= 1) {
    demoted = 1;
    for (AdInfo& info : infos) info.priority *= 2;
  }
  for (AdInfo& info : infos) {
    if (isInstalled(info.urlScheme + "://")) info.priority = demoted;
  }
}

void AdPluginKestrel::SetParameter(const AdParameterList& parameter) {
  // Starting from the given records each time keeps the doubling and demotion from adding up over
  // repeated calls.
  adInfos.clear();
  for (const AdParameter& value : parameter) {
    if (const auto* info = std::get_if<KestrelAdInfo>(&value)) adInfos.push_back(*info);
  }
  DemoteInstalled(adInfos, IsInstalledApp);
}

void AdPluginKestrel::CreateBanner(Position position) {
  if (engine::Device::isDebugBuild()) {
    engine::Log("CreateBanner(" + std::to_string(static_cast<int>(position)) + ")");
  }
  // The view is made once as a child of this object; a later call only moves it.
  if (!adView_) {
    engine::Object* view = engine::Object::Create("AdView", &object());
    adView_ = view->AddComponent<AdView>();
  }
  adView_->SetPosition(position, 0.0f);
  GetComponent<AdManager>()->OnFinishCreateBanner("kestrel");
}

void AdPluginKestrel::DestroyBanner() {
  if (engine::Device::isDebugBuild()) engine::Log("DestroyBanner()");
  // The view's whole object is destroyed, not just the component, as CreateBanner made that object
  // for it.
  if (AdView* view = adView_.get()) engine::Object::Destroy(&view->object());
  adView_.Reset();
}

void AdPluginKestrel::SetVisible(bool visible) {
  if (AdView* view = adView_.get()) {
    view->visible = visible;
    view->UpdateVisible();
  }
}

void AdPluginKestrel::SetAdInfoCurrent() {
  std::vector<AdInfo> candidates = adInfos;
  // The current banner is left out only when another remains, so a single banner can repeat. With
  // A, B and C and A showing, the choice is between B and C.
  if (adInfoCurrent && candidates.size() > 1) {
    auto current = std::find(candidates.begin(), candidates.end(), *adInfoCurrent);
    if (current != candidates.end()) candidates.erase(current);
  }
  std::vector<int> priorities;
  for (const AdInfo& info : candidates) priorities.push_back(info.priority);
  const int index = AdManager::instance().ChoiceRandomIndex(priorities);
  // A negative index means nothing was chosen, and Reload then loads nothing.
  if (index < 0) {
    adInfoCurrent.reset();
  } else {
    adInfoCurrent = candidates[static_cast<std::size_t>(index)];
  }
}

void AdPluginKestrel::Reload() {
  if (engine::Device::isDebugBuild()) engine::Log("Reload()");
  SetAdInfoCurrent();
  AdView* view = adView_.get();
  // Without a view or a chosen banner the reload ends here, with no report to the manager.
  if (view == nullptr || !adInfoCurrent) return;
  const engine::Ref<AdManager> manager(GetComponent<AdManager>());
  view->LoadAd(adInfoCurrent->bannerUrl, adInfoCurrent->clickUrl, [manager](bool loaded) {
    if (manager) manager->OnFinishReloadBanner(loaded ? "True" : "False");
  });
}

}  // namespace kestrel::ad
