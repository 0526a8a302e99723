// Desktop stand-in of the app's Android permission plug-in class. The answer to a request
// is the engine message "OnRequestPermissionReuslt" with "true" or "false", delivered on the
// main thread at the start of the next frame to the object named by setListenerName.
//
// A permission is granted when its device is present and it has been granted: at start (a
// setting, granted by default) or by the user's answer to a request (a setting, yes by
// default). The microphone is present when SDL finds a capture device.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine::sdk {

class PermissionClass {
 public:
  PermissionClass() = delete;

  static constexpr std::string_view kCamera = "android.permission.CAMERA";
  static constexpr std::string_view kMicrophone = "android.permission.RECORD_AUDIO";

  static void setEnableLog(bool enable);
  static void setListenerName(std::string_view objectName);
  // Whether the OS asks for permissions at run time (a setting, true by default).
  static bool checkPermissionOsVersion();
  static bool checkPermission(std::string_view permission);
  static void requestPermission(std::string_view permission);

  // --- settings ---
  static void SetRuntimePermissions(bool asked);
  // Whether the permission is granted before anything is asked.
  static void SetGrantedAtStart(std::string_view permission, bool granted);
  // The user's answer when the permission is requested.
  static void SetUserGrants(std::string_view permission, bool grants);
  // Overrides the device check (nullopt: ask SDL for a capture device).
  static void SetMicrophonePresent(std::optional<bool> present);
  static void SetCameraPresent(bool present);
  static bool logEnabled();
  static std::string listenerName();
  static int requestCount();
  static void Reset();
};

}  // namespace engine::sdk
