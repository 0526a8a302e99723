#include "screens/ScreensService.h"

#include "screens/TransitionScene.h"
#include "screens/boot/BootController.h"

namespace daifugo {

void ScreensService::LoadLevel(const std::string& nextScene, bool networked, bool) {
  TransitionScene::LoadLevel(nextScene, networked);
}

void ScreensService::ClearBootCount() {
  BootController::ClearBootCount();
}

}  // namespace daifugo
