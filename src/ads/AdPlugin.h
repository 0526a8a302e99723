#pragma once
// The base of banner adapters: the component that drives one network's banner SDK for a
// banner slot. It reports to the ad manager on its object when its banner exists, when a
// load ended and when the user tapped it.

#include "ads/AdNetworkIds.h"
#include "ads/AdParameter.h"
#include "engine/Component.h"

namespace kestrel::ad {

class AdPlugin : public engine::Component {
 public:
  virtual void SetParameter(const AdParameterList& parameter) = 0;
  virtual void CreateBanner(Position position) = 0;
  virtual void DestroyBanner() = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual void Reload() = 0;
};

}  // namespace kestrel::ad
