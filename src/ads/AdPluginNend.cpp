/*
 * Keeps at most one banner, living on its own child object, and forwards the SDK's reports to the
 * manager. SetParameter must come before CreateBanner, which creates nothing without an apiKey;
 * Reload swaps an existing banner for a new one built from the stored key, spot and position.
 */
#include "ads/AdPluginNend.h"

#include "ads/AdManager.h"
#include "ads/NendAdBannerParams.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/sdk/NendAdBanner.h"

namespace kestrel::ad {

void AdPluginNend::SetParameter(const AdParameterList& parameter) {
  apiKey = ParameterText(parameter.at(0));
  const AdParameter& spot = parameter.at(1);
  spotID = std::holds_alternative<std::int32_t>(spot) ? std::get<std::int32_t>(spot) : 0;
}

void AdPluginNend::CreateBanner(Position where) {
  // Stored even when a banner exists; it then takes effect at the next Reload.
  position = where;
  if (!banner_ && !apiKey.empty()) banner_ = CreateNendAdBanner();
}

engine::sdk::NendAdBanner* AdPluginNend::CreateNendAdBanner() {
  engine::Object* object = engine::Object::Create(
      "NendAdBanner" + std::to_string(engine::Time::time()), &this->object());
  auto* params = object->AddComponent<NendAdBannerParams>();
  params->apiKey = apiKey;
  params->spotID = spotID;
  params->position = position;
  auto* banner = object->AddComponent<engine::sdk::NendAdBanner>();
  const engine::Ref<AdManager> manager(GetComponent<AdManager>());
  // The handlers are attached before Create, so that no report of the first load is missed.
  banner->onLoaded.Add([manager] {
    if (manager) manager->OnFinishReloadBanner("true");
  });
  banner->onFailedToReceive.Add([manager] {
    if (manager) manager->OnFinishReloadBanner("false");
  });
  banner->onClicked.Add([manager] {
    if (manager) manager->OnClickBanner("nend");
  });
  banner->Create(params->MakeParams());
  return banner;
}

void AdPluginNend::DestroyBanner() {
  // The parameters and the banner component go with the child object; the Reset below lets
  // CreateBanner build again.
  if (engine::sdk::NendAdBanner* banner = banner_.get()) engine::Object::Destroy(&banner->object());
  banner_.Reset();
}

void AdPluginNend::Reload() {
  if (!banner_) return;
  DestroyBanner();
  banner_ = CreateNendAdBanner();
}

void AdPluginNend::SetVisible(bool visible) {
  engine::sdk::NendAdBanner* banner = banner_.get();
  if (banner == nullptr) return;
  if (visible) {
    banner->Resume();
    banner->Show();
  } else {
    banner->Pause();
    banner->Hide();
  }
}

}  // namespace kestrel::ad
