// The game side of the permission plug-in: checks, and one request at a time whose answer
// arrives as the engine message "OnRequestPermissionReuslt" addressed to this object.
#pragma once

#include <functional>
#include <string_view>

#include "engine/Component.h"

namespace daifugo {

class PermissionPlugin : public engine::Component {
 public:
  enum class Permission { Camera = 0, Microphone = 1 };

  // The Android permission id; another value throws std::invalid_argument("permission=N").
  static std::string_view GetPermissinString(Permission permission);
  // The answer text read as a boolean: "true" in any letter case, blanks around ignored.
  static bool ParseAnswer(std::string_view answer);

  bool CheckOsVersion() const;
  bool CheckPermission(Permission permission) const;
  // Keeps the callback as the one pending answer (a later request replaces it), then asks.
  void RequestPermission(Permission permission, std::function<void(bool)> onReuslt);
  // The answer: runs the pending callback once with it; without one it is ignored.
  void OnRequestPermissionReuslt(std::string_view result);
  // Nothing to open on this platform.
  void OpenDeviceSetting() {}

 protected:
  void Awake() override;
  void OnMessage(std::string_view method, std::string_view argument) override;

 private:
  std::function<void(bool)> onRequestPermissionReuslt_;
};

}  // namespace daifugo
