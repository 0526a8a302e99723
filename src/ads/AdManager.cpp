/*
 * Turns each server reply into slot components on the manager's own object and drives banners,
 * interstitials and movies from them. A fetch fills the three lists and draws the current banner
 * slot; showing that banner arms a timer, the timer calls Reload, and the reload callback arms the
 * timer again. Full-screen ads have a Ready step, which polls frame by frame under a deadline, and
 * a Show step, which takes the first ready slot in list order. Coroutines suspend in between, so
 * slots are held as engine::Ref and tested again after a wait. Callbacks queued from SDK threads
 * run in Update.
 */
#include "ads/AdManager.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "ads/AdConfig.h"
#include "ads/AdNetwork.h"
#include "ads/AdNetworkInterstitial.h"
#include "ads/AdNetworkMovie.h"
#include "ads/AdPluginNative.h"
#include "ads/AdResult.h"
#include "ads/ConnectorGetAdNetwork.h"
#include "engine/Device.h"
#include "engine/LocalClock.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Preferences.h"
#include "engine/Time.h"
#include "engine/audio/AudioListener.h"

namespace kestrel::ad {
namespace {

std::vector<engine::Ref<AdManager>>& instanceList() {
  static std::vector<engine::Ref<AdManager>> list;
  return list;
}

std::uint32_t ClockSeed() {
  return static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

// Refreshes a slot list from reply entries: an old slot of the same network is reused (the
// first one left), new ones are added, the rest destroyed.
template <class Slot, class Info>
void Refresh(engine::Object& object, std::vector<engine::Ref<Slot>>& list,
             const std::vector<Info>& infos) {
  // Works on a copy so that the list can be rebuilt in reply order. With old slots 1 and 4 and a
  // reply of 4 and 2, slot 4 is reused, 2 is added, 1 is destroyed and the list ends as 4, 2.
  std::vector<engine::Ref<Slot>> old = list;
  list.clear();
  for (const Info& info : infos) {
    Slot* slot = nullptr;
    for (auto it = old.begin(); it != old.end(); ++it) {
      if (Slot* candidate = it->get(); candidate != nullptr && candidate->id == info.id) {
        slot = candidate;
        // A claimed slot leaves the old list, so a second entry with the same id gets a slot of
        // its own and the slot is not destroyed below. The erase invalidates the iterator, hence
        // the break.
        old.erase(it);
        break;
      }
    }
    if (slot == nullptr) {
      slot = object.AddComponent<Slot>();
      slot->Init(info.id);
    }
    slot->SetParameter(info.parameter, info.priority);
    list.emplace_back(slot);
  }
  for (const engine::Ref<Slot>& unused : old) {
    if (Slot* slot = unused.get()) engine::Object::Destroy(slot);
  }
}

// A slot that is gone counts as 0 instead of being skipped, because the drawn index is used on the
// slot list and the two must line up.
template <class Slot>
std::vector<int> Priorities(const std::vector<engine::Ref<Slot>>& list) {
  std::vector<int> priorities;
  for (const engine::Ref<Slot>& slot : list) priorities.push_back(slot ? slot->priority : 0);
  return priorities;
}

// Master volume and banner visibility put aside while a full-screen ad plays.
struct FullScreenQuiet {
  // Must be read before SetVisible(false), which overwrites the manager's visible flag.
  bool bannerWasVisible;
  float volume;
};

}  // namespace

// The name is also the lookup key: "" gives "KestrelAdManager" and "kestrel" gives
// "KestrelAdManager_kestrel".
std::string AdManager::ObjectName(std::string_view adType) {
  return adType.empty() ? "KestrelAdManager" : "KestrelAdManager_" + std::string(adType);
}

AdManager& AdManager::GetInstance(std::string_view adType) {
  const std::string name = ObjectName(adType);
  auto& list = instanceList();
  // Dead entries go first, since the loop below dereferences each one; a manager whose object was
  // destroyed is then created anew.
  std::erase_if(list, [](const engine::Ref<AdManager>& m) { return !m; });
  for (const engine::Ref<AdManager>& manager : list) {
    if (manager->object().name() == name) return *manager;
  }
  engine::Object* object = engine::Object::Create(name);
  object->KeepAcrossSceneLoads();
  AdManager* manager = object->AddComponent<AdManager>();
  manager->adType = std::string(adType);
  manager->random_ = WeightedDraw(ClockSeed());
  list.emplace_back(manager);
  return *manager;
}

std::string AdManager::lastAdmobMediationId() {
  return engine::Preferences::GetString(KEY_LAST_MEDIATION);
}

void AdManager::setLastAdmobMediationId(const std::string& id) {
  // HasKey tells a missing key from a stored empty string; an unchanged id costs no write and no
  // save.
  if (engine::Preferences::HasKey(KEY_LAST_MEDIATION) && lastAdmobMediationId() == id) return;
  engine::Preferences::SetString(KEY_LAST_MEDIATION, id);
  engine::Preferences::Save();
}

// --- configuration ---

void AdManager::GetAdNetwork() {
  // The task is dropped, so a caller learns of the end only through connecting and isInitialized.
  if (!connecting) _GetAdNetwork();
}

// A call made during a running fetch returns at once and does not wait for that fetch. A failed
// fetch leaves the existing slots as they are.
engine::Task AdManager::_GetAdNetwork() {
  if (connecting) co_return;
  connecting = true;
  engine::Ref<ConnectorGetAdNetwork> connector = object().AddComponent<ConnectorGetAdNetwork>();
  engine::Task request = connector->Connect(adType);
  co_await request;
  connecting = false;
  // The connector is held by Ref and tested again because it may have been destroyed during the
  // wait.
  if (connector && connector->success) {
    RefreshBanners(connector->adInfos);
    reloadTime = connector->reloadTime;
    RefreshMovies(connector->movieInfos);
    RefreshInterstitials(connector->interstitialInfos);
  }
  if (connector) engine::Object::Destroy(connector.get());
  const std::string lastId = lastAdmobMediationId();
  // Without any banner slot, the AdMob mediation id remembered from an earlier reply stands in.
  // Its priority of 0 does no harm to the draw, as ChoiceRandom returns a lone slot without
  // looking at weights.
  if (adNetworks.empty() && !lastId.empty()) {
    AdNetwork* slot = object().AddComponent<AdNetwork>();
    slot->Init(AdNetworkId::AdMobMediation);
    slot->SetParameter({lastId}, 0);
    adNetworks.emplace_back(slot);
    adNetworkCurrent = ChoiceRandom(adNetworks);
  }
  // Set after a failed fetch too: isInitialized means that an attempt has ended, not that there
  // are slots, and the refetch interval counts from here either way.
  lastTimeGetAdNetwork = engine::LocalClock::NowTicks();
  isInitialized = true;
}

void AdManager::RefreshBanners(const std::vector<AdNetworkReply::AdInfo>& infos) {
  // Cleared before Refresh, which may destroy the slot it refers to.
  adNetworkCurrent.Reset();
  Refresh(object(), adNetworks, infos);
  for (const AdNetworkReply::AdInfo& info : infos) {
    if (info.id != AdNetworkId::AdMobMediation || info.parameter.empty()) continue;
    // Only a first parameter held as a string is remembered; if several mediation entries qualify,
    // the last one wins.
    if (const auto* id = std::get_if<std::string>(&info.parameter.front())) {
      setLastAdmobMediationId(*id);
    }
  }
  adNetworkCurrent = ChoiceRandom(adNetworks);
}

void AdManager::RefreshMovies(const std::vector<AdNetworkReply::MovieInfo>& infos) {
  Refresh(object(), movies, infos);
  // Highest priority first, because preparing and showing both walk from the front. The stable
  // sort keeps reply order among equals: 5, 9, 5 becomes 9, first 5, second 5.
  std::stable_sort(movies.begin(), movies.end(), [](const auto& a, const auto& b) {
    return (a ? a->priority : 0) > (b ? b->priority : 0);
  });
}

void AdManager::RefreshInterstitials(const std::vector<AdNetworkReply::InterstitialInfo>& infos) {
  Refresh(object(), interstitials, infos);
}

// --- banner ---

void AdManager::CreateBanner(Position position) {
  // Recorded even when no slot is current, since Reload and OnFinishCreateBanner read it later.
  visible = true;
  if (AdNetwork* current = adNetworkCurrent.get()) current->CreateBanner(position);
}

void AdManager::SetVisible(bool show) {
  visible = show;
  if (!adNetworkCurrent) return;
  // Cancelled before arming again, so repeated calls leave one timer at most, and a hidden banner
  // has none.
  CancelReload();
  if (show) {
    ArmReload();
    for (const engine::Ref<AdNetwork>& slot : adNetworks) {
      // Passing true creates the banner if the slot has none yet, and passing false to the others
      // hides a network that was current before the last draw.
      if (slot) slot->SetVisible(slot == adNetworkCurrent);
    }
  } else {
    for (const engine::Ref<AdNetwork>& slot : adNetworks) {
      if (slot) slot->SetVisible(false);
    }
  }
}

// Drops the pending timer so that a manual reload is not followed by an early second one;
// OnFinishReloadBanner arms the next. While hidden nothing is reloaded, and SetVisible(true)
// starts the cycle again.
void AdManager::Reload() {
  CancelReload();
  if (AdNetwork* current = adNetworkCurrent.get(); current != nullptr && visible) current->Reload();
}

void AdManager::DestroyBanner() {
  visible = false;
  if (!adNetworkCurrent) return;
  CancelReload();
  // Goes through every slot, not just the current one, since a network drawn earlier may still
  // hold a banner.
  for (const engine::Ref<AdNetwork>& slot : adNetworks) {
    if (slot) slot->DestroyBanner();
  }
}

bool AdManager::isCreatedBanner() const {
  const AdNetwork* current = adNetworkCurrent.get();
  return current != nullptr && current->createdBanner;
}

AdNetworkId AdManager::GetAdNetworkIdCurrent() const {
  const AdNetwork* current = adNetworkCurrent.get();
  return current != nullptr ? current->id : AdNetworkId::None;
}

// Changes only which slot is current; the screen follows at the next SetVisible or Reload.
void AdManager::SetAdNetworkCurrent() {
  adNetworkCurrent = ChoiceRandom(adNetworks);
}
void AdManager::SetAdNetworkCurrent(AdNetwork* slot) {
  adNetworkCurrent = slot;
}

void AdManager::ArmReload() {
  // A reloadTime of 0 or less means no periodic reload. The timer name must match the one in
  // CancelReload.
  if (reloadTime > 0) Invoke("Reload", reloadTime, [this] { Reload(); });
}

void AdManager::CancelReload() {
  CancelInvoke("Reload");
}

void AdManager::OnFinishCreateBanner(std::string_view param) {
  if (engine::Device::isDebugBuild())
    engine::Log("OnFinishCreateBanner(" + std::string(param) + ")");
  // Applies the wanted state again, as it may have changed while the banner was being created.
  // Reload then cancels the timer armed here, so the interval runs from the end of that reload.
  SetVisible(visible);
  Reload();
}

void AdManager::OnFinishReloadBanner(std::string_view param) {
  std::string lower(param);
  // The text is compared without regard to case, so "True" counts as loaded and anything else as a
  // failure. The unsigned char parameter keeps tolower from getting a negative value.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const bool loaded = lower == "true";
  // Reported before the new draw, after which the current id could name another network.
  AdResult::instance().OnFinishReloadBanner(GetAdNetworkIdCurrent(), loaded);
  if (!loaded) {
    // The weight stays 0 until a later fetch sets the parameters again. The newly drawn slot
    // appears when the timer calls Reload, which creates its banner if needed.
    if (AdNetwork* current = adNetworkCurrent.get()) current->priority = 0;
    adNetworkCurrent = ChoiceRandom(adNetworks);
  }
  ArmReload();
}

void AdManager::OnClickBanner(std::string_view param) {
  if (engine::Device::isDebugBuild()) engine::Log("OnClickBanner(" + std::string(param) + ")");
  AdResult::instance().OnClickBanner(GetAdNetworkIdCurrent());
}

// --- draws ---

int AdManager::ChoiceRandomIndex(const std::vector<int>& priorities) {
  return random_.ChoiceRandomIndex(priorities);
}

// Null for an empty list or when the drawn slot is gone; a single slot is returned whatever its
// priority.
AdNetwork* AdManager::ChoiceRandom(const std::vector<engine::Ref<AdNetwork>>& list) {
  if (list.empty()) return nullptr;
  if (list.size() == 1) return list.front().get();
  const int index = ChoiceRandomIndex(Priorities(list));
  return list[static_cast<std::size_t>(index)].get();
}

AdNetworkInterstitial* AdManager::ChoiceRandom(
    const std::vector<engine::Ref<AdNetworkInterstitial>>& list) {
  if (list.empty()) return nullptr;
  if (list.size() == 1) return list.front().get();
  const int index = ChoiceRandomIndex(Priorities(list));
  return list[static_cast<std::size_t>(index)].get();
}

// --- interstitials ---

void AdManager::ReadyInterstitial(std::function<void(bool)> onFinish) {
  _ReadyInterstitial(std::move(onFinish));
}

bool AdManager::IsReadyInterstitial() const {
  return std::any_of(interstitials.begin(), interstitials.end(),
                     [](const auto& slot) { return slot && slot->IsReady(); });
}

// Draws a slot by weight, gives it up to 30 seconds, and takes it out of the list if it is not
// ready, so that the next draw must pick another. Three slots that never load take about 90
// seconds before onFinish gets false.
engine::Task AdManager::_ReadyInterstitial(std::function<void(bool)> onFinish) {
  std::vector<engine::Ref<AdNetworkInterstitial>> setAside;
  for (;;) {
    engine::Ref<AdNetworkInterstitial> slot = ChoiceRandom(interstitials);
    if (!slot) break;
    const double deadline = engine::Time::time() + kInterstitialReadySeconds;
    // Shared with the callback, which may still fire after the deadline, when this round's locals
    // are gone.
    auto finished = std::make_shared<bool>(false);
    slot->Ready([finished] { *finished = true; });
    while (!*finished && engine::Time::time() < deadline) {
      engine::NextFrame next;
      co_await next;
    }
    if (!slot || slot->IsReady()) break;
    std::erase(interstitials, slot);
    setAside.push_back(slot);
  }
  // Slots that failed go back behind the rest: with A, B, C, if A times out and B loads, the list
  // becomes B, C, A.
  interstitials.insert(interstitials.end(), setAside.begin(), setAside.end());
  // Asks the whole list, so a slot that finished loading after its own deadline still counts.
  if (onFinish) onFinish(IsReadyInterstitial());
}

void AdManager::ShowInterstitial(std::function<void()> onFinish) {
  _ShowInterstitial(std::move(onFinish));
}

engine::Task AdManager::_ShowInterstitial(std::function<void()> onFinish) {
  const FullScreenQuiet quiet{visible, engine::AudioListener::volume()};
  if (quiet.bannerWasVisible) SetVisible(false);
  engine::AudioListener::SetVolume(0.0f);
  engine::Ref<AdNetworkInterstitial> slot;
  for (const auto& candidate : interstitials) {
    if (candidate && candidate->IsReady()) {
      slot = candidate;
      break;
    }
  }
  if (slot) {
    engine::Task show = slot->Show();
    co_await show;
    if (slot) {
      // A click is recorded in addition to the outcome, so one showing can yield two results.
      const InterstitialId id = slot->id;
      if (slot->IsClick()) AdResult::instance().AddResultInterstitial(ResultType::Click, id);
      const bool error = slot->IsError();
      // A slot that failed is not offered again until a fetch brings its network back.
      if (error) std::erase(interstitials, slot);
      AdResult::instance().AddResultInterstitial(error ? ResultType::Failed : ResultType::Success,
                                                 id);
    }
  }
  // Also waited for when there was nothing to show, so onFinish comes in a later frame than the
  // call.
  engine::NextFrame next;
  co_await next;
  if (quiet.bannerWasVisible) SetVisible(true);
  engine::AudioListener::SetVolume(quiet.volume);
  if (onFinish) onFinish();
}

// --- movies ---

void AdManager::ReadyMovie() {
  _ReadyMovie();
}

bool AdManager::IsReadyMovie() const {
  return std::any_of(movies.begin(), movies.end(),
                     [](const auto& slot) { return slot && slot->IsReady(); });
}

// Tries movies in priority order, up to 10 seconds each, and stops at the first ready one. Unlike
// interstitials, slots that time out keep their place.
engine::Task AdManager::_ReadyMovie() {
  // The index and size are checked anew each round because the list can change during the waits.
  for (std::size_t i = 0; i < movies.size(); ++i) {
    engine::Ref<AdNetworkMovie> slot = movies[i];
    if (!slot) continue;
    const double deadline = engine::Time::time() + kMovieReadySeconds;
    auto finished = std::make_shared<bool>(false);
    slot->Ready([finished] { *finished = true; });
    while (!*finished && engine::Time::time() < deadline) {
      engine::NextFrame next;
      co_await next;
    }
    if (slot && slot->IsReady()) co_return;
  }
}

void AdManager::ShowMovie(std::function<void(bool)> onFinish) {
  _ShowMovie(std::move(onFinish));
}

engine::Task AdManager::_ShowMovie(std::function<void(bool)> onFinish) {
  bool completed = false;
  // Keeps OnApplicationPause from refetching, and so from replacing the slots, while a movie is
  // up.
  showingMovie = true;
  const FullScreenQuiet quiet{visible, engine::AudioListener::volume()};
  if (quiet.bannerWasVisible) SetVisible(false);
  engine::AudioListener::SetVolume(0.0f);
  engine::Ref<AdNetworkMovie> slot;
  for (const auto& candidate : movies) {
    if (candidate && candidate->IsReady()) {
      slot = candidate;
      break;
    }
  }
  if (slot) {
    // Copied before the wait: if the slot is destroyed during the show, the result is still
    // recorded under this id, as Failed.
    const MovieId id = slot->id;
    AdResult::instance().AddResult(ResultTypeMovie::Show, id);
    engine::Task show = slot->Show();
    co_await show;
    if (slot) {
      completed = slot->IsComplete();
      if (slot->IsError()) std::erase(movies, slot);
    }
    AdResult::instance().AddResult(completed ? ResultTypeMovie::Success : ResultTypeMovie::Failed,
                                   id);
  }
  engine::NextFrame next;
  co_await next;
  if (quiet.bannerWasVisible) SetVisible(true);
  engine::AudioListener::SetVolume(quiet.volume);
  showingMovie = false;
  if (onFinish) onFinish(completed);
}

// --- layout ---

float AdManager::GetStatusBarHeight() {
  return AdPluginNative::GetStatusBarHeight();
}
engine::Vec2 AdManager::GetBannerSize() {
  return AdPluginNative::GetBannerSize();
}

// --- main-thread queue ---

void AdManager::Update() {
  // Adapter callbacks reach the slots on the thread that runs Update, whichever thread queued
  // them.
  eventOnSubThraed_->Drain();
}

void AdManager::OnApplicationPause(bool paused) {
  if (paused || AdConfig::isDevelopmentEnvironment()) return;
  if (!isInitialized || showingMovie) return;
  // On resume, a new fetch needs at least three hours since the last one ended, at 10,000,000
  // ticks a second.
  if (lastTimeGetAdNetwork + kRefetchTicks > engine::LocalClock::NowTicks()) return;
  GetAdNetwork();
}

}  // namespace kestrel::ad
