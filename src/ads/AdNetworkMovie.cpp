/*
 * Makes the movie slot's adapter through the factory and reports completion from the adapter's
 * flag, giving false while there is no adapter.
 */
#include "ads/AdNetworkMovie.h"

#include "ads/AdPluginFactory.h"

namespace kestrel::ad {

AdPluginMovie* AdNetworkMovie::MakePlugin() {
  return AdPluginFactory::Movie(object(), id);
}

bool AdNetworkMovie::IsComplete() const {
  AdPluginMovie* adapter = plugin();
  return adapter != nullptr && adapter->isComplete;
}

}  // namespace kestrel::ad
