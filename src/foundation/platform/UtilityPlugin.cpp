/*
 * Keeps the device id in a process-wide cache in front of the preference store, and hands the
 * version, installed-app and launch calls to the platform class. Setting an id writes both places;
 * forgetting it clears only the cache, so the next read goes back to the store.
 */
#include "foundation/platform/UtilityPlugin.h"

#include "engine/Device.h"
#include "engine/Preferences.h"
#include "engine/sdk/UtilityClass.h"

namespace daifugo {
namespace {

std::string& IdCache() {
  static std::string idCache;
  return idCache;
}

std::string& InvalidId() {
  static std::string id = "00000000000000000000000000000000";
  return id;
}

void Store(std::string_view id) {
  engine::Preferences::SetString(UtilityPlugin::KEY_ID, id);
  engine::Preferences::Save();
}

}  // namespace

std::string UtilityPlugin::GetUniqueId() {
  std::string& cache = IdCache();
  // A cached id is not compared with the marker again, so a new marker takes effect only once the
  // cache is empty.
  if (!cache.empty()) return cache;
  std::string id = engine::Preferences::GetString(KEY_ID, "");
  if (id.empty() || id == InvalidId()) {
    id = engine::Device::uniqueIdentifier();
    // Replaces the missing or marker id in the store, so later runs read the same id back.
    Store(id);
  }
  cache = id;
  return cache;
}

void UtilityPlugin::SetUniqueId(std::string_view id) {
  Store(id);
  IdCache() = std::string(id);
}

std::string UtilityPlugin::GetAppVersion() {
  return engine::sdk::UtilityClass::getVersionName();
}

bool UtilityPlugin::IsInstalled(std::string_view packageId) {
  return engine::sdk::UtilityClass::isInstalledApplication(packageId);
}

void UtilityPlugin::LaunchApp(std::string_view packageId) {
  engine::sdk::UtilityClass::launchApp(packageId);
}

const std::string& UtilityPlugin::invalidDeviceId() {
  return InvalidId();
}

void UtilityPlugin::SetInvalidDeviceId(std::string id) {
  InvalidId() = std::move(id);
}

void UtilityPlugin::ForgetCachedId() {
  IdCache().clear();
}

}  // namespace daifugo
