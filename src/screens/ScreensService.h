#pragma once
// What the screens answer to the lower subsystems: the fading scene change and the boot
// counter; the rest keeps the interface's safe answers until its screens exist.

#include <string>

#include "services/Screens.h"

namespace daifugo {

class ScreensService : public services::Screens {
 public:
  void LoadLevel(const std::string& nextScene, bool networked, bool interstitial) override;
  void LoadLevelForRoom(const std::string& nextScene, std::function<void()> onLoaded) override;
  DfRule CurrentRule() const override;
  void DeleteFriendsSelection() override;
  void ClearBootCount() override;
  void DeleteSaveData() override;
  void MailToSupport(const std::string& messageType) override;
  void OpenConfigWindow(std::function<void()> onExitRoom,
                        std::function<std::string(const std::string&)> createBugReport) override;
  void OpenTutorialConfigWindow(std::function<void()> onExitTutorial) override;
  void ShowRoomChat() override;
  engine::Object* OpenInvitationWindow(
      const services::RoomSummary& room, std::function<Dialog*()> getDialog,
      std::function<DialogConnecting*()> getDialogConnecting) override;
  void OpenRuleWindow(const DfRule& roomRule) override;
  void OpenRuleHelp(const std::string& helpKey, const std::string& titleSprite) override;
};

}  // namespace daifugo
