#include "screens/ScreensService.h"

#include "screens/SaveDataReset.h"
#include "screens/SupportMail.h"
#include "screens/TransitionScene.h"
#include "screens/boot/BootController.h"

namespace daifugo {

void ScreensService::LoadLevel(const std::string& nextScene, bool networked, bool) {
  TransitionScene::LoadLevel(nextScene, networked);
}

void ScreensService::LoadLevelForRoom(const std::string& nextScene,
                                      std::function<void()> onLoaded) {
  TransitionScene::LoadLevelForRoom(nextScene, std::move(onLoaded));
}

void ScreensService::DeleteSaveData() {
  SaveDataReset::Run();
}

void ScreensService::MailToSupport(const std::string& messageType) {
  SupportMail::Open(messageType);
}

void ScreensService::ClearBootCount() {
  BootController::ClearBootCount();
}

}  // namespace daifugo
