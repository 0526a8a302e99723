/*
 * Passes banner calls to an adapter made on first use, which several slots on the same object may
 * share. createdBanner picks the path: SetVisible(true) and Reload create a missing banner at the
 * stored position, and otherwise the call goes to the adapter.
 */
#include "ads/AdNetwork.h"

#include "ads/AdPlugin.h"
#include "ads/AdPluginFactory.h"
#include "engine/Object.h"

namespace kestrel::ad {

void AdNetwork::SetParameter(AdParameterList newParameter, int newPriority) {
  parameter = std::move(newParameter);
  priority = newPriority;
  if (AdPlugin* adapter = plugin_.get()) adapter->SetParameter(parameter);
}

AdPlugin& AdNetwork::GetPlugin() {
  if (AdPlugin* adapter = plugin_.get()) return *adapter;
  AdPlugin& adapter = AdPluginFactory::Banner(object(), id);
  plugin_ = &adapter;
  // SetParameter skips a missing adapter, so the stored parameters are handed over here.
  adapter.SetParameter(parameter);
  return adapter;
}

void AdNetwork::CreateBanner(Position where) {
  position = where;
  AdPlugin& adapter = GetPlugin();
  if (createdBanner) return;
  // Set before the adapter call, so a callback made from inside it finds the banner created and
  // does not create another.
  createdBanner = true;
  adapter.CreateBanner(position);
}

void AdNetwork::SetVisible(bool visible) {
  if (visible && !createdBanner) {
    CreateBanner(position);
  } else if (AdPlugin* adapter = plugin_.get()) {
    adapter->SetVisible(visible);
  }
}

void AdNetwork::Reload() {
  if (!createdBanner) {
    CreateBanner(position);
  } else if (AdPlugin* adapter = plugin_.get()) {
    adapter->Reload();
  }
}

void AdNetwork::DestroyBanner() {
  if (AdPlugin* adapter = plugin_.get()) adapter->DestroyBanner();
  createdBanner = false;
}

void AdNetwork::OnDestroy() {
  AdPlugin* adapter = plugin_.get();
  if (adapter == nullptr) return;
  // A shared adapter goes with the last slot that uses it.
  for (AdNetwork* other : object().GetComponents<AdNetwork>()) {
    if (other != this && !other->destroyed() && other->plugin() == adapter) return;
  }
  DestroyBanner();
  engine::Object::Destroy(adapter);
}

}  // namespace kestrel::ad
