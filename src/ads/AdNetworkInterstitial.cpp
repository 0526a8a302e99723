#include "ads/AdNetworkInterstitial.h"

#include "ads/AdPluginFactory.h"
#include "ads/AdPluginInterstitial.h"

namespace kestrel::ad {

void AdNetworkInterstitial::SetParameter(AdParameterList newParameter, int newPriority) {
  parameter = std::move(newParameter);
  priority = newPriority;
  if (AdPluginInterstitial* adapter = plugin_.get()) adapter->SetParameter(parameter);
}

bool AdNetworkInterstitial::IsReady() const {
  AdPluginInterstitial* adapter = plugin_.get();
  return adapter != nullptr && adapter->IsReady();
}

void AdNetworkInterstitial::Ready(std::function<void()> onFinish) {
  if (IsReady()) {
    if (onFinish) onFinish();
    return;
  }
  AdPluginInterstitial* adapter = plugin_.get();
  if (adapter == nullptr) {
    adapter = &AdPluginFactory::Interstitial(object(), id);
    plugin_ = adapter;
    adapter->SetParameter(parameter);
  }
  adapter->onFinishReady.push_back(std::move(onFinish));
  adapter->Ready();
}

engine::Task AdNetworkInterstitial::Show() {
  if (AdPluginInterstitial* adapter = plugin_.get()) {
    engine::Task show = adapter->Show();
    co_await show;
  }
}

bool AdNetworkInterstitial::IsClick() const {
  AdPluginInterstitial* adapter = plugin_.get();
  return adapter != nullptr && adapter->isClick;
}

bool AdNetworkInterstitial::IsError() const {
  AdPluginInterstitial* adapter = plugin_.get();
  return adapter != nullptr && adapter->isError;
}

}  // namespace kestrel::ad
