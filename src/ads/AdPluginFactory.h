#pragma once
// Makes the adapter a slot needs on the manager's object, reusing the object's adapter of
// the same class: banner-SDK adapters by their mediation flag, the others by class alone.
// Inside the development environment placeholders stand in for every SDK but the in-house
// banner and the engine's own movies. An id with no adapter is an error naming it (a movie
// id there gives none).

#include "ads/AdNetworkIds.h"

namespace engine {
class Object;
}

namespace kestrel::ad {

class AdPlugin;
class AdPluginInterstitial;
class AdPluginMovie;

class AdPluginFactory {
 public:
  static AdPlugin& Banner(engine::Object& object, AdNetworkId id);
  static AdPluginInterstitial& Interstitial(engine::Object& object, InterstitialId id);
  // Null only inside the development environment, for a movie network without a placeholder.
  static AdPluginMovie* Movie(engine::Object& object, MovieId id);
};

}  // namespace kestrel::ad
