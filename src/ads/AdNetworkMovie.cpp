#include "ads/AdNetworkMovie.h"

#include "ads/AdPluginFactory.h"
#include "ads/AdPluginMovie.h"

namespace kestrel::ad {

void AdNetworkMovie::SetParameter(AdParameterList newParameter, int newPriority) {
  parameter = std::move(newParameter);
  priority = newPriority;
  if (AdPluginMovie* adapter = plugin_.get()) adapter->SetParameter(parameter);
}

bool AdNetworkMovie::IsReady() const {
  AdPluginMovie* adapter = plugin_.get();
  return adapter != nullptr && adapter->IsReady();
}

void AdNetworkMovie::Ready(std::function<void()> onFinish) {
  if (IsReady()) {
    if (onFinish) onFinish();
    return;
  }
  AdPluginMovie* adapter = plugin_.get();
  if (adapter == nullptr) {
    adapter = AdPluginFactory::Movie(object(), id);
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

engine::Task AdNetworkMovie::Show() {
  if (AdPluginMovie* adapter = plugin_.get()) {
    engine::Task show = adapter->Show();
    co_await show;
  }
}

bool AdNetworkMovie::IsComplete() const {
  AdPluginMovie* adapter = plugin_.get();
  return adapter != nullptr && adapter->isComplete;
}

bool AdNetworkMovie::IsError() const {
  AdPluginMovie* adapter = plugin_.get();
  return adapter != nullptr && adapter->isError;
}

}  // namespace kestrel::ad
