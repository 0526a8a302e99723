/*
 * Offers static permission calls that go through the singleton to the plug-in component on its
 * object. The static helpers throw when the singleton or its plug-in is missing, and the
 * sequential request runs as a task on the manager itself.
 */
#include "foundation/platform/PermissionManager.h"

#include <memory>
#include <stdexcept>

namespace daifugo {
namespace {

PermissionPlugin& Plugin() {
  PermissionManager* manager = PermissionManager::instance();
  if (manager == nullptr || manager->plugin() == nullptr) {
    throw std::logic_error("PermissionManager is not available");
  }
  return *manager->plugin();
}

}  // namespace

void PermissionManager::OnCreate() {
  // Added to the manager's own object, so both share the object name that the platform answers to.
  plugin_ = object().AddComponent<PermissionPlugin>();
}

bool PermissionManager::CheckOsVersion() {
  return Plugin().CheckOsVersion();
}

bool PermissionManager::CheckPermission(std::span<const Permission> permissions) {
  // Answered before the plug-in is looked up, so an empty list cannot throw even without a
  // manager.
  if (permissions.empty()) return true;
  PermissionPlugin& plugin = Plugin();
  for (const Permission permission : permissions) {
    if (!plugin.CheckPermission(permission)) return false;
  }
  return true;
}

void PermissionManager::RequestPermission(Permission permission,
                                          std::function<void(bool)> onResult) {
  Plugin().RequestPermission(permission, std::move(onResult));
}

engine::Task PermissionManager::RequestPermissionIf(std::vector<Permission> permissions) {
  PermissionManager* manager = instance();
  // This function is not itself a coroutine, so a missing manager throws at the call and not when
  // the task runs.
  if (manager == nullptr) throw std::logic_error("PermissionManager is not available");
  return manager->RequestEach(std::move(permissions));
}

// The list is taken by value so that the task owns it across its waits.
engine::Task PermissionManager::RequestEach(std::vector<Permission> permissions) {
  for (const Permission permission : permissions) {
    // Checked just before its turn, so a permission granted meanwhile, or listed twice and already
    // granted, is not asked for again.
    if (plugin_->CheckPermission(permission)) continue;
    // Shared, because the callback outlives this task if the task is stopped first. The
    // awaiter is a named local: g++ 12 mishandles non-trivial temporaries in co_await.
    auto answered = std::make_shared<bool>(false);
    // The flag records only that an answer came. The plug-in holds one callback, so no other
    // request may replace it while this one waits.
    plugin_->RequestPermission(permission, [answered](bool) { *answered = true; });
    engine::Until waitForAnswer([answered] { return *answered; });
    co_await waitForAnswer;
  }
}

void PermissionManager::OpenDeviceSetting() {
  Plugin().OpenDeviceSetting();
}

}  // namespace daifugo
