// The single entry for runtime permissions: a component singleton whose object carries the
// permission bridge, so the platform answers to the object "PermissionManager".
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "engine/Task.h"
#include "foundation/platform/PermissionPlugin.h"
#include "foundation/storage/SingletonComponent.h"

namespace daifugo {

class PermissionManager : public SingletonComponent<PermissionManager> {
 public:
  using Permission = PermissionPlugin::Permission;

  static bool CheckOsVersion();
  // True for an empty list; false at the first permission not granted.
  static bool CheckPermission(std::span<const Permission> permissions);
  // The callback gets the answer (true: granted) once.
  static void RequestPermission(Permission permission, std::function<void(bool)> onResult);
  // A frame task: requests each permission that is not granted, in order, waiting for each
  // answer (whatever it is) before going on. The caller tests the result afterwards.
  static engine::Task RequestPermissionIf(std::vector<Permission> permissions);
  static void OpenDeviceSetting();

  PermissionPlugin* plugin() const { return plugin_; }

 protected:
  void OnCreate() override;

 private:
  engine::Task RequestEach(std::vector<Permission> permissions);

  PermissionPlugin* plugin_ = nullptr;
};

}  // namespace daifugo
