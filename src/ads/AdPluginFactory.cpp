/*
 * Picks the adapter class for a network id and puts it on the given object as a component. Each
 * lookup first searches the object for a fitting adapter and adds one only if none is found, so
 * asking again gives the same adapter. The development environment is checked before the network
 * switch, and the cases that use their real adapter there are handled ahead of that check. Banner
 * and Interstitial return references and throw when no adapter fits; Movie can also return null.
 */
#include "ads/AdPluginFactory.h"

#include <stdexcept>
#include <string>

#include "ads/AdConfig.h"
#include "ads/AdPluginAdMob.h"
#include "ads/AdPluginEditor.h"
#include "ads/AdPluginInterstitialAdMob.h"
#include "ads/AdPluginInterstitialAppLovin.h"
#include "ads/AdPluginInterstitialEditor.h"
#include "ads/AdPluginInterstitialNend.h"
#include "ads/AdPluginInterstitialNendFullBoard.h"
#include "ads/AdPluginInterstitialNendVideo.h"
#include "ads/AdPluginKestrel.h"
#include "ads/AdPluginMovieAppLovin.h"
#include "ads/AdPluginMovieEngineAds.h"
#include "ads/AdPluginMovieNend.h"
#include "ads/AdPluginNend.h"
#include "engine/Object.h"

namespace kestrel::ad {
namespace {

// One adapter per class and object, so slots that ask for the same class share its parameters and
// state.
template <class Adapter>
Adapter& Shared(engine::Object& object) {
  if (Adapter* existing = object.GetComponent<Adapter>()) return *existing;
  return *object.AddComponent<Adapter>();
}

// Both networks use one class, so the class alone cannot tell them apart: an object can hold one
// adapter with mediation and one without. Adapters already destroyed are passed over.
AdPlugin& AdMob(engine::Object& object, bool mediation) {
  for (AdPluginAdMob* existing : object.GetComponents<AdPluginAdMob>()) {
    if (!existing->destroyed() && existing->isMediation == mediation) return *existing;
  }
  AdPluginAdMob* adapter = object.AddComponent<AdPluginAdMob>();
  // The flag is set before the adapter is handed out, because CreateBanner takes its key, label
  // and size from it.
  adapter->isMediation = mediation;
  return *adapter;
}

}  // namespace

AdPlugin& AdPluginFactory::Banner(engine::Object& object, AdNetworkId id) {
  // This must stay ahead of the environment check, or the in-house banner would become a
  // placeholder there.
  if (id == AdNetworkId::Kestrel) return Shared<AdPluginKestrel>(object);
  if (AdConfig::isDevelopmentEnvironment()) {
    // Banner placeholders are matched by id, so each network has its own label and reload count.
    for (AdPluginEditor* existing : object.GetComponents<AdPluginEditor>()) {
      if (!existing->destroyed() && existing->id == id) return *existing;
    }
    AdPluginEditor* editor = object.AddComponent<AdPluginEditor>();
    editor->id = id;
    return *editor;
  }
  switch (id) {
    case AdNetworkId::AdMobMediation:
      return AdMob(object, true);
    case AdNetworkId::AdMob:
      return AdMob(object, false);
    case AdNetworkId::Nend:
      return Shared<AdPluginNend>(object);
    default:
      throw std::invalid_argument("no banner adapter for id=" + std::string(AdConfig::Name(id)));
  }
}

AdPluginInterstitial& AdPluginFactory::Interstitial(engine::Object& object, InterstitialId id) {
  if (AdConfig::isDevelopmentEnvironment()) {
    AdPluginInterstitialEditor& editor = Shared<AdPluginInterstitialEditor>(object);
    // Interstitial placeholders share one component, so it carries the id asked for last.
    editor.id = id;
    return editor;
  }
  switch (id) {
    case InterstitialId::Nend:
      return Shared<AdPluginInterstitialNend>(object);
    case InterstitialId::AdMob:
      return Shared<AdPluginInterstitialAdMob>(object);
    case InterstitialId::AppLovin:
      return Shared<AdPluginInterstitialAppLovin>(object);
    case InterstitialId::NendVideo:
      return Shared<AdPluginInterstitialNendVideo>(object);
    case InterstitialId::NendFullBoard:
      return Shared<AdPluginInterstitialNendFullBoard>(object);
    default:
      throw std::invalid_argument("no interstitial adapter for id=" +
                                  std::string(AdConfig::Name(id)));
  }
}

AdPluginMovie* AdPluginFactory::Movie(engine::Object& object, MovieId id) {
  if (id == MovieId::EngineAds) return &Shared<AdPluginMovieEngineAds>(object);
  // Callers must handle this null; AdNetworkMovie::IsComplete, for one, then answers false.
  if (AdConfig::isDevelopmentEnvironment()) return nullptr;
  switch (id) {
    case MovieId::AppLovin:
      return &Shared<AdPluginMovieAppLovin>(object);
    case MovieId::Nend:
      return &Shared<AdPluginMovieNend>(object);
    default:
      throw std::invalid_argument("no movie adapter for id=" + std::string(AdConfig::Name(id)));
  }
}

}  // namespace kestrel::ad
