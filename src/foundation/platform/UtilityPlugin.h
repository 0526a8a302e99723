// The game side of the app's utility plug-in: app version, the device id that identifies
// this installation to the game server, installed-app test and app launch.
#pragma once

#include <string>
#include <string_view>

#include "foundation/storage/PreferenceKeys.h"

namespace daifugo {

class UtilityPlugin {
 public:
  UtilityPlugin() = delete;

  static constexpr std::string_view KEY_ID = PreferenceKeys::kDeviceId;

  // Read once per run and then served from the cache: the stored id when it is neither
  // empty nor the invalid-device-id marker; otherwise the engine's device identifier, which
  // is stored (and the store flushed).
  static std::string GetUniqueId();
  // Stores the id the game server issued, flushes and makes it the cached id.
  static void SetUniqueId(std::string_view id);
  static std::string GetAppVersion();
  static bool IsInstalled(std::string_view packageId);
  static void LaunchApp(std::string_view packageId);
  // Whether another app plays audio: never on this platform.
  static bool IsPlayingOtherAudio() { return false; }

  // The marker of an unusable device id (32 hexadecimal digits), a setting.
  static const std::string& invalidDeviceId();
  static void SetInvalidDeviceId(std::string id);
  // Forgets the cached id, as a new run would.
  static void ForgetCachedId();
};

}  // namespace daifugo
