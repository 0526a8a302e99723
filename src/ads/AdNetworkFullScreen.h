#pragma once
// What the interstitial and movie slots share: one network of the configuration with its
// parameters and priority, the adapter made on first need (and kept on the manager's object
// for the next slot of the same network), readiness with a callback and the show task.

#include <functional>

#include "ads/AdParameter.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Task.h"

namespace kestrel::ad {

template <class Plugin, class IdType>
class AdNetworkFullScreen : public engine::Component {
 public:
  using Id = IdType;

  Id id = Id::None;
  AdParameterList parameter;
  int priority = 0;

  void Init(Id networkId) { id = networkId; }

  void SetParameter(AdParameterList newParameter, int newPriority) {
    parameter = std::move(newParameter);
    priority = newPriority;
    if (Plugin* adapter = plugin_.get()) adapter->SetParameter(parameter);
  }

  bool IsReady() const {
    Plugin* adapter = plugin_.get();
    return adapter != nullptr && adapter->IsReady();
  }

  // Calls back at once when ready or when no adapter can be made; else when the load ends.
  void Ready(std::function<void()> onFinish) {
    if (IsReady()) {
      if (onFinish) onFinish();
      return;
    }
    Plugin* adapter = plugin_.get();
    if (adapter == nullptr) {
      adapter = MakePlugin();
      if (adapter == nullptr) {
        if (onFinish) onFinish();
        return;
      }
      plugin_ = adapter;
      adapter->SetParameter(parameter);
    }
    adapter->onFinishReady.push_back(std::move(onFinish));
    adapter->Ready();
  }

  engine::Task Show() {
    if (Plugin* adapter = plugin_.get()) {
      engine::Task show = adapter->Show();
      co_await show;
    }
  }

  bool IsError() const {
    Plugin* adapter = plugin_.get();
    return adapter != nullptr && adapter->isError;
  }

  Plugin* plugin() const { return plugin_.get(); }

 protected:
  // The adapter for this slot's network, or null when there is none here.
  virtual Plugin* MakePlugin() = 0;

 private:
  engine::Ref<Plugin> plugin_;
};

}  // namespace kestrel::ad
