/*
 * Answers permission checks from settings held in one process-wide state, with SDL asked only
 * about the microphone. A check combines two questions, whether the device is there and whether
 * the permission is granted. A request first records the user's scripted answer, then runs the
 * same check and sends its result to the listener, so the listener must be named beforehand.
 */
#include "engine/sdk/PermissionClass.h"

#include <SDL.h>

#include <map>

#include "engine/Application.h"
#include "engine/Log.h"

namespace engine::sdk {
namespace {

struct State {
  bool logEnabled = false;
  std::string listener;
  bool runtimePermissions = true;
  std::map<std::string, bool, std::less<>> userGrants;
  std::map<std::string, bool, std::less<>> granted;
  std::optional<bool> microphonePresent;
  bool cameraPresent = true;
  int requests = 0;
};

State& Get() {
  static State state;
  return state;
}

bool SdlFindsCaptureDevice() {
  // Probed once per process and kept, so a microphone plugged in later isn't noticed, and Reset
  // doesn't clear the result.
  static const bool found = [] {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // The argument 1 asks for capture devices. SDL may return -1 when it can't list them, which
    // counts as none here.
    const bool any = SDL_GetNumAudioDevices(1) > 0;
    // SDL counts subsystem starts, so this undoes only the start above and leaves audio running if
    // others use it.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return any;
  }();
  return found;
}

bool DevicePresent(std::string_view permission) {
  if (permission == PermissionClass::kMicrophone) {
    return Get().microphonePresent.value_or(SdlFindsCaptureDevice());
  }
  if (permission == PermissionClass::kCamera) return Get().cameraPresent;
  // Other permissions have no device here, so they are refused whatever the grants say.
  return false;
}

// A missing entry means yes.
bool Lookup(const std::map<std::string, bool, std::less<>>& table, std::string_view permission) {
  const auto it = table.find(permission);
  return it == table.end() || it->second;
}

}  // namespace

void PermissionClass::setEnableLog(bool enable) {
  Get().logEnabled = enable;
}

void PermissionClass::setListenerName(std::string_view objectName) {
  Get().listener = std::string(objectName);
}

bool PermissionClass::checkPermissionOsVersion() {
  return Get().runtimePermissions;
}

bool PermissionClass::checkPermission(std::string_view permission) {
  return DevicePresent(permission) && Lookup(Get().granted, permission);
}

void PermissionClass::requestPermission(std::string_view permission) {
  ++Get().requests;
  // Only a yes is recorded. A refusal leaves the earlier entry alone, so a permission that was
  // already granted stays granted.
  if (Lookup(Get().userGrants, permission)) Get().granted[std::string(permission)] = true;
  // Checked again instead of using the user's answer: a yes for an absent camera still reports
  // "false".
  const bool granted = checkPermission(permission);
  if (Get().logEnabled) {
    Log("requestPermission " + std::string(permission) + (granted ? " granted" : " refused"));
  }
  Application::SendEngineMessage(Get().listener, "OnRequestPermissionReuslt",
                                 granted ? "true" : "false");
}

void PermissionClass::SetRuntimePermissions(bool asked) {
  Get().runtimePermissions = asked;
}

void PermissionClass::SetGrantedAtStart(std::string_view permission, bool granted) {
  Get().granted[std::string(permission)] = granted;
}

void PermissionClass::SetUserGrants(std::string_view permission, bool grants) {
  Get().userGrants[std::string(permission)] = grants;
}

void PermissionClass::SetMicrophonePresent(std::optional<bool> present) {
  Get().microphonePresent = present;
}

void PermissionClass::SetCameraPresent(bool present) {
  Get().cameraPresent = present;
}

bool PermissionClass::logEnabled() {
  return Get().logEnabled;
}

std::string PermissionClass::listenerName() {
  return Get().listener;
}

int PermissionClass::requestCount() {
  return Get().requests;
}

void PermissionClass::Reset() {
  Get() = State{};
}

}  // namespace engine::sdk
