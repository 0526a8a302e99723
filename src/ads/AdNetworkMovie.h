#pragma once
// A rewarded-movie slot: one movie network of the configuration.

#include "ads/AdNetworkFullScreen.h"
#include "ads/AdNetworkIds.h"
#include "ads/AdPluginMovie.h"

namespace kestrel::ad {

class AdNetworkMovie : public AdNetworkFullScreen<AdPluginMovie, MovieId> {
 public:
  bool IsComplete() const;

 protected:
  AdPluginMovie* MakePlugin() override;
};

}  // namespace kestrel::ad
