#pragma once
// A banner slot: one banner network of the ad server's configuration with its parameters and
// priority. It makes its adapter on first need and passes the manager's banner calls on.

#include "ads/AdNetworkIds.h"
#include "ads/AdParameter.h"
#include "ads/AdPlugin.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace kestrel::ad {

class AdNetwork : public engine::Component {
 public:
  using Id = AdNetworkId;

  Id id = Id::None;
  AdParameterList parameter;
  int priority = 0;
  bool createdBanner = false;
  Position position = Position::Top;

  void Init(Id networkId) { id = networkId; }
  void SetParameter(AdParameterList newParameter, int newPriority);
  void CreateBanner(Position where);
  void SetVisible(bool visible);
  void Reload();
  void DestroyBanner();
  AdPlugin* plugin() const { return plugin_.get(); }

 protected:
  void OnDestroy() override;

 private:
  AdPlugin& GetPlugin();

  engine::Ref<AdPlugin> plugin_;
};

}  // namespace kestrel::ad
