#pragma once
// The push notifications as the boot, the title, the friends screen and the lobby reach them:
// the push manager's opt-in prompt, registration and received invitation.

#include "services/PushNotifications.h"

namespace daifugo {

class PushService : public services::PushNotifications {
 public:
  bool CheckDispConfirmRegist() override;
  engine::Task DispConfirmRegist(Dialog& dialog) override;
  engine::Task Init() override;
  bool HasRecieveData() const override;
  bool IsDialogOpen() const override;
  void OpenDialog(std::function<void(Result)> onResult) override;
  services::LobbyMode GetLobbyMode() const override;
  void SetLobbyMode() override;
  std::optional<Invitation> PendingInvitation() const override;
  void ClearRecieveData() override;
};

}  // namespace daifugo
