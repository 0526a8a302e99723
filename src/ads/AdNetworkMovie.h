#pragma once
// A rewarded-movie slot: one movie network of the configuration.

#include <functional>

#include "ads/AdNetworkIds.h"
#include "ads/AdParameter.h"
#include "ads/AdPluginMovie.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Task.h"

namespace kestrel::ad {

class AdNetworkMovie : public engine::Component {
 public:
  using Id = MovieId;

  Id id = Id::None;
  AdParameterList parameter;
  int priority = 0;

  void Init(Id networkId) { id = networkId; }
  void SetParameter(AdParameterList newParameter, int newPriority);
  bool IsReady() const;
  void Ready(std::function<void()> onFinish);
  engine::Task Show();
  bool IsComplete() const;
  bool IsError() const;
  AdPluginMovie* plugin() const { return plugin_.get(); }

 private:
  engine::Ref<AdPluginMovie> plugin_;
};

}  // namespace kestrel::ad
