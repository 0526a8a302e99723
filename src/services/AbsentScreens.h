#pragma once
// The screens in force while the app has installed none (no windows, the default rule): the
// interface's safe answers, and a log line for each duty that cannot be done. Test fakes derive
// from it and override what they need.

#include "services/Screens.h"

namespace daifugo::services {

class AbsentScreens : public Screens {
 public:
  void LoadLevel(const std::string& nextScene, bool networked, bool interstitial) override;
  void LoadLevelForRoom(const std::string& nextScene, std::function<void()> onLoaded) override;
  void OpenConfigWindow(std::function<void()> onExitRoom,
                        std::function<std::string(const std::string&)> createBugReport) override;
  void OpenTutorialConfigWindow(std::function<void()> onExitTutorial) override;
  void ShowRoomChat() override;
  engine::Object* OpenInvitationWindow(
      const RoomSummary& room, std::function<Dialog*()> getDialog,
      std::function<DialogConnecting*()> getDialogConnecting) override;
  void OpenRuleWindow(const DfRule& roomRule) override;
  DfRule CurrentRule() const override;
  void DeleteFriendsSelection() override;
  void ClearBootCount() override;
  void MailToSupport(const std::string& messageType) override;
  void DeleteSaveData() override;
  void OpenRuleHelp(const std::string& helpKey, const std::string& titleSprite) override;
};

}  // namespace daifugo::services
