#pragma once
// An interstitial slot: one interstitial network of the configuration. Its adapter stays on
// the manager's object for the next slot of the same network.

#include <functional>

#include "ads/AdNetworkIds.h"
#include "ads/AdParameter.h"
#include "ads/AdPluginInterstitial.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Task.h"

namespace kestrel::ad {

class AdNetworkInterstitial : public engine::Component {
 public:
  using Id = InterstitialId;

  Id id = Id::None;
  AdParameterList parameter;
  int priority = 0;

  void Init(Id networkId) { id = networkId; }
  void SetParameter(AdParameterList newParameter, int newPriority);
  bool IsReady() const;
  void Ready(std::function<void()> onFinish);
  engine::Task Show();
  bool IsClick() const;
  bool IsError() const;
  AdPluginInterstitial* plugin() const { return plugin_.get(); }

 private:
  engine::Ref<AdPluginInterstitial> plugin_;
};

}  // namespace kestrel::ad
