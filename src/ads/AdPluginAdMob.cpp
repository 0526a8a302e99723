/*
 * Drives one SDK banner view through a handle, where 0 means that no view exists. CreateBanner
 * replaces the old view, installs the tap handler and reports to the manager at once; Reload asks
 * the SDK for an ad and reports when the load ends. SDK callbacks only post to the manager's
 * queue, and the manager is touched when the queued task runs.
 */
#include "ads/AdPluginAdMob.h"

#include <algorithm>
#include <stdexcept>

#include "ads/AdConfig.h"
#include "ads/AdManager.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/render/Screen.h"
#include "engine/sdk/AdSdk.h"

namespace kestrel::ad {

const AdPluginAdMob::Request& AdPluginAdMob::request() {
  // Built once at the first call, so the device list stays fixed for the rest of the run.
  static const Request shared{engine::Device::isDebugBuild() ? AdConfig::adMobTestDevices()
                                                             : std::vector<std::string>{}};
  return shared;
}

engine::Vec2 AdPluginAdMob::BannerSize(bool mediation) {
  const float points =
      static_cast<float>(std::min(engine::Screen::width(), engine::Screen::height())) / 320.0f;
  if (mediation) return {320.0f * points, 50.0f * points};
  return {static_cast<float>(engine::Screen::width()), 50.0f * points};
}

void AdPluginAdMob::SetParameter(const AdParameterList& parameter) {
  // An empty list makes at() throw here, before adUnitId changes.
  adUnitId = ParameterText(parameter.at(0));
  if (engine::Device::isDebugBuild()) engine::Log("SetParameter(" + adUnitId + ")");
}

void AdPluginAdMob::CreateBanner(Position position) {
  // The old view goes first, even when the position is then rejected; otherwise its handle would
  // be overwritten and the view could no longer be destroyed.
  DestroyBanner();
  const int where = static_cast<int>(position);
  if (where < 0 || where > 5)
    throw std::invalid_argument("unknown position=" + std::to_string(where));
  engine::sdk::AdSdk& sdk = engine::sdk::AdSdk::Instance();
  (void)request();
  const std::string key = isMediation ? "banner.1" : "banner.4";
  bannerView_ = sdk.CreateBanner(key, isMediation ? "AdMob mediation" : "AdMob",
                                 BannerSize(isMediation), where);
  AdManager* manager = GetComponent<AdManager>();
  const engine::Ref<AdManager> kept(manager);
  // The callback holds the queue itself, so posting a tap does not need the manager; the reference
  // is tested inside the task.
  std::shared_ptr<MainThreadQueue> queue = manager->eventQueue();
  sdk.SetBannerTapHandler(bannerView_, [queue, kept] {
    queue->Enqueue([kept] {
      if (kept) kept->OnClickBanner("admob");
    });
  });
  manager->OnFinishCreateBanner("admob");
}

void AdPluginAdMob::DestroyBanner() {
  if (bannerView_ == 0) return;
  engine::sdk::AdSdk::Instance().DestroyBanner(bannerView_);
  bannerView_ = 0;
}

void AdPluginAdMob::SetVisible(bool visible) {
  if (bannerView_ != 0) engine::sdk::AdSdk::Instance().SetBannerVisible(bannerView_, visible);
}

void AdPluginAdMob::Reload() {
  // Without a view there is nothing to load, and no result is reported.
  if (bannerView_ == 0) return;
  AdManager* manager = GetComponent<AdManager>();
  const engine::Ref<AdManager> kept(manager);
  std::shared_ptr<MainThreadQueue> queue = manager->eventQueue();
  engine::sdk::AdSdk::Instance().LoadBanner(bannerView_, [queue, kept](bool loaded) {
    queue->Enqueue([kept, loaded] {
      if (kept) kept->OnFinishReloadBanner(loaded ? "true" : "false");
    });
  });
}

}  // namespace kestrel::ad
