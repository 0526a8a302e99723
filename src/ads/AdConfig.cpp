/*
 * Keeps the ad settings in one process-wide State and translates between server codes and network
 * ids through constant tables. Setters write the shared State and getters read it at call time, so
 * SetEnv or SetServerUrl affects the next AD_SERVER_URL call. Code lookups go through FindId and
 * FindCode, and FindCode falls back on Name for an id without a code. No lock guards the State, so
 * callers must keep writes apart from other threads' access.
 */
#include "ads/AdConfig.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

#include "engine/Device.h"

namespace kestrel::ad {
namespace {

// The initializers here are the start-up state that Reset restores, so a new field needs its
// default in this struct.
struct State {
  std::string appCode;
  std::string appVersion;
  // Development is never a default; it is reached only through SetEnv.
  AdConfig::Env env =
      engine::Device::isDebugBuild() ? AdConfig::Env::Staging : AdConfig::Env::Production;
  // Indexed by the number of Env: 0 development, 1 staging, 2 production.
  std::array<std::string, 3> urls{"http://127.0.0.1:8081", "http://127.0.0.1:8081",
                                  "http://127.0.0.1:8081"};
  std::vector<std::string> testDevices;
  bool development = false;
};

// Built on the first call, so the debug-build query waits until a setting is needed and does not
// depend on the order of static initialization.
State& state() {
  static State s;
  return s;
}

// Compares codes exactly, including case. An unknown code gives None, so an Id type used here must
// have that enumerator.
template <class Id, std::size_t N>
Id FindId(const std::array<std::pair<std::string_view, Id>, N>& table, std::string_view code) {
  for (const auto& [name, id] : table) {
    if (name == code) return id;
  }
  return Id::None;
}

// The fallback name is not a code: a movie id named "Maio" gives "Maio", which Code2IdMovie turns
// into None.
template <class Id, std::size_t N>
std::string FindCode(const std::array<std::pair<std::string_view, Id>, N>& table, Id id) {
  for (const auto& [name, known] : table) {
    if (known == id) return std::string(name);
  }
  return std::string(AdConfig::Name(id));
}

constexpr std::array<std::pair<std::string_view, AdNetworkId>, 4> kBanner{{
    {"admob_mediation", AdNetworkId::AdMobMediation},
    {"nend", AdNetworkId::Nend},
    {"kestrel", AdNetworkId::Kestrel},
    {"admob", AdNetworkId::AdMob},
}};
// Each ad kind has its own table because codes repeat across them: "nend" is a banner, an
// interstitial and a movie code, with a different id type each time.
constexpr std::array<std::pair<std::string_view, InterstitialId>, 5> kInterstitial{{
    {"nend", InterstitialId::Nend},
    {"admob", InterstitialId::AdMob},
    {"applovin", InterstitialId::AppLovin},
    {"nend_video", InterstitialId::NendVideo},
    {"nend_full", InterstitialId::NendFullBoard},
}};
constexpr std::array<std::pair<std::string_view, MovieId>, 3> kMovie{{
    {AdConfig::ENGINE_ADS_CODE, MovieId::EngineAds},
    {"applovin", MovieId::AppLovin},
    {"nend", MovieId::Nend},
}};

}  // namespace

void AdConfig::Init(std::string appCode, std::string appVersion) {
  state().appCode = std::move(appCode);
  state().appVersion = std::move(appVersion);
}
// The reference points into the shared State, so a later Init or Reset changes what its holder
// sees.
const std::string& AdConfig::appCode() {
  return state().appCode;
}
const std::string& AdConfig::appVersion() {
  return state().appVersion;
}

AdConfig::Env AdConfig::env() {
  return state().env;
}

void AdConfig::SetEnv(int env) {
  // The range is checked before anything is stored: SetEnv(3) throws "env=3" and the previous
  // environment stays.
  if (env < 0 || env > 2) throw std::invalid_argument("env=" + std::to_string(env));
  state().env = static_cast<Env>(env);
}

// Stores the address without switching to that environment. The enum value is used directly as the
// index, so it must be one of the three enumerators.
void AdConfig::SetServerUrl(Env env, std::string url) {
  state().urls[static_cast<std::size_t>(env)] = std::move(url);
}

// Returns a copy, which later setting changes do not touch.
std::string AdConfig::AD_SERVER_URL() {
  const int index = static_cast<int>(state().env);
  if (index < 0 || index > 2) throw std::invalid_argument("env=" + std::to_string(index));
  return state().urls[static_cast<std::size_t>(index)];
}

void AdConfig::AddAdMobTestDevice(std::string_view deviceId) {
  auto& devices = state().testDevices;
  // A repeated id is skipped, so the list keeps each device once, in the order first added.
  if (std::find(devices.begin(), devices.end(), deviceId) == devices.end()) {
    devices.emplace_back(deviceId);
  }
}
const std::vector<std::string>& AdConfig::adMobTestDevices() {
  return state().testDevices;
}

AdNetworkId AdConfig::Code2Id(std::string_view code) {
  return FindId(kBanner, code);
}
InterstitialId AdConfig::Code2IdInterstitial(std::string_view code) {
  return FindId(kInterstitial, code);
}
MovieId AdConfig::Code2IdMovie(std::string_view code) {
  return FindId(kMovie, code);
}
std::string AdConfig::Id2Code(AdNetworkId id) {
  return FindCode(kBanner, id);
}
std::string AdConfig::Id2Code(InterstitialId id) {
  return FindCode(kInterstitial, id);
}
std::string AdConfig::Id2Code(MovieId id) {
  return FindCode(kMovie, id);
}

std::string_view AdConfig::Name(AdNetworkId id) {
  // Positions must follow the enumerators' numeric values, so a new enumerator needs its name at
  // the matching index.
  static constexpr std::array<std::string_view, 7> names{
      "None", "AdMobMediation", "Nend", "Kestrel", "AdMob", "iAd", "iMobile"};
  const auto index = static_cast<std::size_t>(id);
  // A negative id becomes a very large unsigned number, so this one comparison covers both ends of
  // the range.
  return index < names.size() ? names[index] : "None";
}
std::string_view AdConfig::Name(InterstitialId id) {
  static constexpr std::array<std::string_view, 6> names{"None",     "Nend",      "AdMob",
                                                         "AppLovin", "NendVideo", "NendFullBoard"};
  const auto index = static_cast<std::size_t>(id);
  return index < names.size() ? names[index] : "None";
}
std::string_view AdConfig::Name(MovieId id) {
  static constexpr std::array<std::string_view, 6> names{"None",     "EngineAds", "AdColony",
                                                         "AppLovin", "Maio",      "Nend"};
  const auto index = static_cast<std::size_t>(id);
  return index < names.size() ? names[index] : "None";
}

bool AdConfig::isDevelopmentEnvironment() {
  return state().development;
}
void AdConfig::SetDevelopmentEnvironment(bool on) {
  state().development = on;
}

// Assigns a fresh State into the same object: addresses, test devices and the development switch
// are lost too, and the default environment is worked out again.
void AdConfig::Reset() {
  state() = State{};
}

}  // namespace kestrel::ad
