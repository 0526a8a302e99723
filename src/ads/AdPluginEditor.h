#pragma once
// The banner placeholder of the development environment: a button of the banner's size
// showing the network and the reload count; every reload succeeds at once.

#include "ads/AdPlugin.h"
#include "engine/Vec2.h"

namespace kestrel::ad {

class AdPluginEditor : public AdPlugin {
 public:
  AdNetworkId id = AdNetworkId::None;
  bool createdBanner = false;
  Position position = Position::Top;
  bool visible = false;
  int reloadCnt = 0;

  void SetParameter(const AdParameterList& parameter) override;
  void CreateBanner(Position where) override;
  void DestroyBanner() override;
  void SetVisible(bool show) override;
  void Reload() override;

 private:
  void Draw();

  int banner_ = 0;
};

}  // namespace kestrel::ad
