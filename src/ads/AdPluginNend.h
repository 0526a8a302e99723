#pragma once
// The banner adapter of the "nend" network: a child object with the banner parameters and
// the SDK's banner component, replaced by a fresh one at each reload. The SDK reports on the
// main thread; loads, failures and taps reach the manager (a created banner is not reported:
// a reload re-creates it).

#include <string>

#include "ads/AdPlugin.h"
#include "engine/Ref.h"
#include "engine/sdk/NendAdBanner.h"

namespace kestrel::ad {

class AdPluginNend : public AdPlugin {
 public:
  std::string apiKey;
  int spotID = 0;
  Position position = Position::Top;

  void SetParameter(const AdParameterList& parameter) override;
  void CreateBanner(Position where) override;
  void DestroyBanner() override;
  void SetVisible(bool visible) override;
  void Reload() override;

  engine::sdk::NendAdBanner* banner() const { return banner_.get(); }

 private:
  engine::sdk::NendAdBanner* CreateNendAdBanner();

  engine::Ref<engine::sdk::NendAdBanner> banner_;
};

}  // namespace kestrel::ad
