#pragma once
// What the boot, the title, the friends screen and the lobby call of the push notifications: the
// opt-in prompt, the registration, and a friend-match invitation received while the app was
// closed. Every method has one comment line and no body: services::AbsentPushNotifications is the
// implementation in force until the app installs the real one (no prompt due, no invitation
// held).

#include <functional>
#include <optional>
#include <string>

#include "engine/Task.h"
#include "services/LobbyMode.h"

namespace daifugo {
class Dialog;
}

namespace daifugo::services {

class PushNotifications {
 public:
  // The answers of the invitation dialog.
  enum class Result { Yes, No, Later };
  // A received friend-match invitation.
  struct Invitation {
    std::string gameId;
    std::string password;  // empty: a friends room
  };

  virtual ~PushNotifications() = default;

  // True when the opt-in prompt is due at this boot.
  virtual bool CheckDispConfirmRegist() = 0;
  // Shows the opt-in prompt in that dialog; the task ends when it has been answered.
  virtual engine::Task DispConfirmRegist(Dialog& dialog) = 0;
  // Registers the device for push messages.
  virtual engine::Task Init() = 0;
  // True while a received invitation waits to be answered.
  virtual bool HasRecieveData() const = 0;
  // True while the invitation dialog shows.
  virtual bool IsDialogOpen() const = 0;
  // Opens the invitation dialog; onResult gets the answer once.
  virtual void OpenDialog(std::function<void(Result)> onResult) = 0;
  // The lobby mode of the received invitation.
  virtual LobbyMode GetLobbyMode() const = 0;
  // Makes the received invitation's lobby mode the current one.
  virtual void SetLobbyMode() = 0;
  // The received invitation, or none.
  virtual std::optional<Invitation> PendingInvitation() const = 0;
  // Forgets the received invitation.
  virtual void ClearRecieveData() = 0;
};

}  // namespace daifugo::services
