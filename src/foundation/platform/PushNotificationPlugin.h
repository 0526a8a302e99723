// The game side of the push-messaging client: keeps the registration token in a preference,
// holds the last complete invitation as a JSON text until it is read, tells whether the
// user allows the app's notifications, and runs the client's start-up dependency check.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Task.h"
#include "engine/sdk/PushClient.h"
#include "foundation/storage/PreferenceKeys.h"

namespace daifugo {

class PushNotificationPlugin : public engine::Component {
 public:
  using DependencyStatus = engine::sdk::PushClient::DependencyStatus;
  using Data = std::map<std::string, std::string>;

  static constexpr std::string_view KEY_TOKEN = PreferenceKeys::kPushToken;
  // The members every invitation carries, in the order they are written.
  static constexpr std::string_view kInvitationKeys[] = {"game_id", "player_id", "password",
                                                         "title",   "text",      "send_date"};

  // Raised on the main thread after each message, complete or not.
  engine::Event<> onRecieveRemoteNotification;

  // The stored token, or the empty text.
  static std::string Token();
  // Stores the token and flushes the store.
  static void SetToken(std::string_view token);

  // A frame task: runs the dependency check, then calls back with Token() (empty when none
  // has arrived). A failed check is logged and stops the token and message events for the
  // rest of the run; the task still ends.
  engine::Task Register(std::function<void(const std::string& token)> onRegistered);
  // A frame task that ends after one frame.
  engine::Task Unregister();
  // True when the server's token is empty or differs from the device's.
  static bool IsNeedRegister(std::string_view serverToken);
  // The last invitation, or none.
  std::optional<Data> GetRecieveData() const;
  void ClearRecieveData() { recieveDataLast.clear(); }
  // Whether the OS allows the app's notifications; false also when the query fails.
  static bool GetDeviceSetting();

  // The JSON text of a complete invitation (the six members only), or none.
  static std::optional<std::string> DataToJsonString(const Data& messageData);

  std::string recieveDataLast;
  DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // Shared with the thread that completes the check, so it outlives this component.
  struct DependencyCheck {
    std::atomic<bool> waiting{true};
    DependencyStatus status = DependencyStatus::UnavailableOther;
  };

  void OnTokenReceived(const std::string& token);
  void OnMessageReceived(const Data& data);
  void CancelCallback();

  engine::sdk::PushClient::HandlerId tokenHandler_ = 0;
  engine::sdk::PushClient::HandlerId messageHandler_ = 0;
};

}  // namespace daifugo
