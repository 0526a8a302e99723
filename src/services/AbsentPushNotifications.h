#pragma once
// The push notifications in force while the app has installed none (no prompt due, no invitation
// held): the interface's safe answers, and a log line for each duty that cannot be done. Test
// fakes derive from it and override what they need.

#include "services/PushNotifications.h"

namespace daifugo::services {

class AbsentPushNotifications : public PushNotifications {
 public:
  bool CheckDispConfirmRegist() override;
  engine::Task DispConfirmRegist(Dialog& dialog) override;
  engine::Task Init() override;
  bool HasRecieveData() const override;
  bool IsDialogOpen() const override;
  void OpenDialog(std::function<void(Result)> onResult) override;
  LobbyMode GetLobbyMode() const override;
  void SetLobbyMode() override;
  std::optional<Invitation> PendingInvitation() const override;
  void ClearRecieveData() override;
};

}  // namespace daifugo::services
