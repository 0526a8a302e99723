/*
 * Passes permission checks and requests to the platform class and turns its text answer into a
 * boolean callback. Waking registers this object's name as the listener, a request stores its
 * callback, and the later message is routed by name to the handler that consumes it.
 */
#include "foundation/platform/PermissionPlugin.h"

#include <stdexcept>
#include <string>

#include "engine/Device.h"
#include "engine/Object.h"
#include "engine/sdk/PermissionClass.h"

namespace daifugo {
namespace {

using engine::sdk::PermissionClass;

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

std::string_view PermissionPlugin::GetPermissinString(Permission permission) {
  switch (permission) {
    case Permission::Camera:
      return PermissionClass::kCamera;
    case Permission::Microphone:
      return PermissionClass::kMicrophone;
  }
  // Reached only by a value cast from outside the enumeration.
  throw std::invalid_argument("permission=" + std::to_string(static_cast<int>(permission)));
}

// " True\n" counts as granted. Every other text, such as "1", "yes" or an empty answer, counts as
// refused.
bool PermissionPlugin::ParseAnswer(std::string_view answer) {
  while (!answer.empty() && IsBlank(answer.front())) answer.remove_prefix(1);
  while (!answer.empty() && IsBlank(answer.back())) answer.remove_suffix(1);
  static constexpr std::string_view kTrue = "true";
  // The equal length also keeps the indexing below in range.
  if (answer.size() != kTrue.size()) return false;
  for (std::size_t i = 0; i < kTrue.size(); ++i) {
    const char c = answer[i];
    const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower != kTrue[i]) return false;
  }
  return true;
}

void PermissionPlugin::Awake() {
  PermissionClass::setEnableLog(engine::Device::isDebugBuild());
  // The name is read once, here, so the object must already carry its final name when it wakes.
  PermissionClass::setListenerName(object().name());
}

bool PermissionPlugin::CheckOsVersion() const {
  return PermissionClass::checkPermissionOsVersion();
}

bool PermissionPlugin::CheckPermission(Permission permission) const {
  return PermissionClass::checkPermission(GetPermissinString(permission));
}

void PermissionPlugin::RequestPermission(Permission permission,
                                         std::function<void(bool)> onReuslt) {
  // Looked up first, so an invalid value throws while an earlier pending callback is still in
  // place.
  const std::string_view id = GetPermissinString(permission);
  onRequestPermissionReuslt_ = std::move(onReuslt);
  PermissionClass::requestPermission(id);
}

void PermissionPlugin::OnRequestPermissionReuslt(std::string_view result) {
  if (!onRequestPermissionReuslt_) return;
  // Dropped before it runs, so a callback that asks again keeps its new request.
  auto callback = std::move(onRequestPermissionReuslt_);
  // A moved-from std::function has an unspecified state, so it is emptied explicitly. A second
  // answer then stops at the test above.
  onRequestPermissionReuslt_ = nullptr;
  callback(ParseAnswer(result));
}

void PermissionPlugin::OnMessage(std::string_view method, std::string_view argument) {
  // The text must match the platform's message letter for letter, and other messages are ignored.
  if (method == "OnRequestPermissionReuslt") OnRequestPermissionReuslt(argument);
}

}  // namespace daifugo
