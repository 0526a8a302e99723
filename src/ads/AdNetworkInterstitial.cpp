/*
 * Supplies the interstitial adapter for the slot's network and reads its click flag, false while
 * there is no adapter.
 */
#include "ads/AdNetworkInterstitial.h"

#include "ads/AdPluginFactory.h"

namespace kestrel::ad {

AdPluginInterstitial* AdNetworkInterstitial::MakePlugin() {
  return &AdPluginFactory::Interstitial(object(), id);
}

bool AdNetworkInterstitial::IsClick() const {
  AdPluginInterstitial* adapter = plugin();
  return adapter != nullptr && adapter->isClick;
}

}  // namespace kestrel::ad
