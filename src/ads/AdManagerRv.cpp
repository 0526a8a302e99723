/*
 * Connects the game to two AdManager instances: the unnamed one serves the top banner and the
 * movies, the "kestrel" one the bottom banner. OnCreate sets both pointers, and Init then fetches
 * the two configurations one after the other. Showing and creating pass through the user's ad
 * switch, while hiding and destroying work even when it is off.
 */
#include "ads/AdManagerRv.h"

#include "ads/AdConfig.h"
#include "ads/AdManager.h"
#include "ads/AdNetworkMovie.h"
#include "engine/Time.h"
#include "engine/sdk/UtilityClass.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/storage/Config.h"

namespace daifugo {

using kestrel::ad::AdManager;
using kestrel::ad::Position;

bool AdManagerRv::enableBanner() {
  return Config::instance().banner;
}

void AdManagerRv::OnCreate() {
  kestrel::ad::AdConfig::Init(kAppCode, engine::sdk::UtilityClass::getVersionName());
  adManager = &AdManager::instance();
  adManagerKestrel = &AdManager::GetInstance("kestrel");
}

engine::Task AdManagerRv::Init() {
  // With ads off, initialized stays false and nothing is fetched; CreateBanner can start this
  // again later.
  if (!enableBanner() || adManager == nullptr || adManagerKestrel == nullptr) co_return;
  engine::Task main = adManager->_GetAdNetwork();
  co_await main;
  // Placed between the fetches so that the top banner need not wait for the second configuration.
  CreateBanner();
  engine::Task kestrel = adManagerKestrel->_GetAdNetwork();
  co_await kestrel;
  initialized = true;
}

void AdManagerRv::CreateBanner() {
  if (!enableBanner() || adManager == nullptr) return;
  if (!adManager->isInitialized) {
    // Ads switched on when no configuration was fetched this run: the start's fetches first,
    // which create the banner once the main configuration is in.
    if (!adManager->connecting) Init();
    return;
  }
  adManager->CreateBanner(Position::Top);
}

void AdManagerRv::CreateBannerKestrel() {
  if (enableBanner() && adManagerKestrel != nullptr)
    adManagerKestrel->CreateBanner(Position::Bottom);
}

void AdManagerRv::SetVisible(bool visible) {
  // A pending delayed show would otherwise bring the banner back after this hide.
  if (!visible) CancelInvoke("_SetVisibleDelay");
  if (adManager != nullptr) adManager->SetVisible(visible && enableBanner());
}

void AdManagerRv::SetVisibleKestrel(bool visible) {
  if (adManagerKestrel != nullptr) adManagerKestrel->SetVisible(visible && enableBanner());
}

// Hiding cancels an earlier timer, so each call restarts the delay: calls at 0 and 6 seconds show
// the banner at 16.
void AdManagerRv::SetVisibleDelay() {
  SetVisible(false);
  Invoke("_SetVisibleDelay", kVisibleDelaySeconds, [this] { SetVisible(true); });
}

void AdManagerRv::ReloadIf() {
  // Only for a manager without a reload interval, since otherwise its own timer does the
  // reloading.
  if (enableBanner() && adManager != nullptr && adManager->reloadTime <= 0) adManager->Reload();
}

void AdManagerRv::DestroyBannerKestrel() {
  if (adManagerKestrel != nullptr) adManagerKestrel->DestroyBanner();
}

bool AdManagerRv::IsReadyMovie() const {
  return enableMovie() && adManager != nullptr && adManager->IsReadyMovie();
}

void AdManagerRv::InitMovie(std::function<void()> callback) {
  if (initializedMovie) return;
  ReadyMovie([this, callback = std::move(callback)] {
    // Set when the wait ends, whether or not a movie is ready.
    initializedMovie = true;
    if (callback) callback();
  });
}

engine::Task AdManagerRv::ReadyMovie(std::function<void()> callback) {
  if (!enableMovie() || adManager == nullptr || adManager->movies.empty()) {
    if (callback) callback();
    co_return;
  }
  adManager->ReadyMovie();
  const engine::Ref<kestrel::ad::AdNetworkMovie> first = adManager->movies.front();
  const double deadline = engine::Time::time() + kMovieWaitSeconds;
  // Watches only the front slot, the one with the highest priority, every half second for up to 5
  // seconds. The manager may go on loading others, so after the callback ask IsReadyMovie.
  while (first && !first->IsReady() && engine::Time::time() < deadline) {
    engine::Seconds check(kMovieCheckSeconds);
    co_await check;
  }
  if (callback) callback();
}

void AdManagerRv::ShowMovie(std::function<void(bool)> callback) {
  showMovieFlag.value(true);
  SoundManager::MuteBGM(true);
  if (adManager == nullptr) return;
  adManager->ShowMovie([this, callback = std::move(callback)](bool completed) {
    // The running flag is lowered before the callback, and the music returns only after it.
    showMovieFlag.value(false);
    if (callback) callback(completed);
    SoundManager::MuteBGM(false);
  });
}

}  // namespace daifugo
