/*
 * Awake subscribes to the push client: tokens go to the preference store, and complete messages
 * are kept as JSON text, with an event raised after each message. Readers parse that text back on
 * demand. Register polls the dependency check from a frame task and reports the stored token once
 * the check has answered, whatever its result.
 */
#include "foundation/platform/PushNotificationPlugin.h"

#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Ref.h"
#include "engine/sdk/ActivityClass.h"
#include "foundation/FlatJson.h"

namespace daifugo {

using engine::sdk::PushClient;

std::string PushNotificationPlugin::Token() {
  return engine::Preferences::GetString(KEY_TOKEN, "");
}

void PushNotificationPlugin::SetToken(std::string_view token) {
  engine::Preferences::SetString(KEY_TOKEN, token);
  engine::Preferences::Save();
}

void PushNotificationPlugin::Awake() {
  // The client may still hold a handler when this component is gone; the Ref then yields null and
  // the call is dropped.
  const engine::Ref<PushNotificationPlugin> self(this);
  tokenHandler_ = PushClient::AddTokenHandler([self](const std::string& token) {
    if (auto* plugin = self.get()) plugin->OnTokenReceived(token);
  });
  messageHandler_ = PushClient::AddMessageHandler([self](const Data& data) {
    if (auto* plugin = self.get()) plugin->OnMessageReceived(data);
  });
}

void PushNotificationPlugin::OnDestroy() {
  CancelCallback();
}

void PushNotificationPlugin::CancelCallback() {
  PushClient::RemoveTokenHandler(tokenHandler_);
  PushClient::RemoveMessageHandler(messageHandler_);
}

void PushNotificationPlugin::OnTokenReceived(const std::string& token) {
  // An empty token is ignored, so it cannot overwrite the one already stored.
  if (!token.empty()) SetToken(token);
}

void PushNotificationPlugin::OnMessageReceived(const Data& data) {
  // An incomplete message stores nothing, so an invitation not yet read stays.
  if (auto json = DataToJsonString(data)) recieveDataLast = std::move(*json);
  // Raised after the store, so a listener that calls GetRecieveData() sees this message if it was
  // complete; after an incomplete one it may still find the earlier invitation.
  onRecieveRemoteNotification.Raise();
}

std::optional<std::string> PushNotificationPlugin::DataToJsonString(const Data& messageData) {
  FlatJson::Members members;
  for (const std::string_view key : kInvitationKeys) {
    const auto it = messageData.find(std::string(key));
    // One missing key abandons the whole text. A key that is present with an empty value passes,
    // and keys outside the six are never copied.
    if (it == messageData.end()) return std::nullopt;
    members.emplace_back(key, it->second);
  }
  return FlatJson::Write(members);
}

std::optional<PushNotificationPlugin::Data> PushNotificationPlugin::GetRecieveData() const {
  // Empty text means that nothing has come or that it was cleared; text that does not parse also
  // gives none.
  if (recieveDataLast.empty()) return std::nullopt;
  const auto members = FlatJson::Read(recieveDataLast);
  if (!members) return std::nullopt;
  return Data(members->begin(), members->end());
}

engine::Task PushNotificationPlugin::Register(
    std::function<void(const std::string& token)> onRegistered) {
  auto check = std::make_shared<DependencyCheck>();
  // The ids are copied, so the completion callback touches no member of this component. Awake must
  // have run before, or both copies are still 0.
  const auto tokenHandler = tokenHandler_;
  const auto messageHandler = messageHandler_;
  PushClient::CheckAndFixDependenciesAsync(
      [check, tokenHandler, messageHandler](DependencyStatus status) {
        // On the thread that completes the check: the flag is cleared last (release), so the
        // main thread sees the status once it sees the flag cleared (acquire).
        check->status = status;
        if (status != DependencyStatus::Available) {
          PushClient::RemoveTokenHandler(tokenHandler);
          PushClient::RemoveMessageHandler(messageHandler);
          engine::LogError("push dependencies: " +
                           std::string(engine::sdk::DependencyStatusName(status)));
        }
        check->waiting.store(false, std::memory_order_release);
      });
  // A named awaiter: g++ 12 mishandles non-trivial temporaries in co_await.
  engine::Until checked([check] { return !check->waiting.load(std::memory_order_acquire); });
  co_await checked;
  dependencyStatus = check->status;
  // Token() reads the store, so a token kept from an earlier run is reported even when none has
  // arrived in this one.
  if (onRegistered) onRegistered(Token());
}

engine::Task PushNotificationPlugin::Unregister() {
  co_await engine::NextFrame();
}

bool PushNotificationPlugin::IsNeedRegister(std::string_view serverToken) {
  // The empty test matters when both tokens are empty: they compare equal, yet registration is
  // still needed.
  return serverToken.empty() || serverToken != Token();
}

bool PushNotificationPlugin::GetDeviceSetting() {
  try {
    return engine::sdk::ActivityClass::areNotificationsEnabled();
  } catch (const std::exception& e) {
    engine::LogWarning(std::string("areNotificationsEnabled: ") + e.what());
    return false;
  }
}

}  // namespace daifugo
