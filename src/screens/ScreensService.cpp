/*
 * Passes each request made through the Screens interface on to the screen class that handles it,
 * and keeps no state of its own. Scene changes, the data reset and support mail go straight
 * through. The window methods first create their window, hand over its callbacks or rules and then
 * open it.
 */
#include "screens/ScreensService.h"

#include "screens/SaveDataReset.h"
#include "screens/SupportMail.h"
#include "screens/TransitionScene.h"
#include "screens/boot/BootController.h"
#include "screens/chat/ChatWindows.h"
#include "screens/config/WindowConfig.h"
#include "screens/lobby/LobbyController.h"
#include "screens/push/WindowSendPN.h"
#include "screens/rules/RuleSetStore.h"
#include "screens/rules/WindowRule.h"
#include "screens/rules/WindowRuleHelp.h"

namespace daifugo {

void ScreensService::LoadLevel(const std::string& nextScene, bool networked, bool) {
  TransitionScene::LoadLevel(nextScene, networked);
}

void ScreensService::LoadLevelForRoom(const std::string& nextScene,
                                      std::function<void()> onLoaded) {
  TransitionScene::LoadLevelForRoom(nextScene, std::move(onLoaded));
}

// Returned by value, so the caller's rule does not follow later changes to the selected set.
DfRule ScreensService::CurrentRule() const {
  return RuleSetStore::Shared().currentRule();
}

void ScreensService::DeleteFriendsSelection() {
  lobby::LobbyController::DeleteFriendsSelection();
}

void ScreensService::DeleteSaveData() {
  SaveDataReset::Run();
}

void ScreensService::MailToSupport(const std::string& messageType) {
  SupportMail::Open(messageType);
}

void ScreensService::OpenConfigWindow(
    std::function<void()> onExitRoom,
    std::function<std::string(const std::string&)> createBugReport) {
  // When no window can be created, the request ends here and neither callback is ever called.
  if (WindowConfig* window = WindowConfig::Create()) {
    // Both callbacks are in place before Open, so the window has them from the moment it shows.
    window->onExitRoom = std::move(onExitRoom);
    window->createBugReport = std::move(createBugReport);
    window->Open();
  }
}

// The same settings window as in a room, but given the tutorial's exit instead of the room exit
// and the bug report.
void ScreensService::OpenTutorialConfigWindow(std::function<void()> onExitTutorial) {
  if (WindowConfig* window = WindowConfig::Create()) {
    window->SetTutorialExit(std::move(onExitTutorial));
    window->Open();
  }
}

void ScreensService::ShowRoomChat() {
  ChatWindows::Show();
}

engine::Object* ScreensService::OpenInvitationWindow(
    const services::RoomSummary& /*room*/, std::function<Dialog*()> getDialog,
    std::function<DialogConnecting*()> getDialogConnecting) {
  // The window reads the current room of the hub itself.
  return WindowSendPN::OpenForCurrentRoom(std::move(getDialog), std::move(getDialogConnecting));
}

// The window gets two rules: the one the room plays by and the one the player has selected in his
// own sets.
void ScreensService::OpenRuleWindow(const DfRule& roomRule) {
  if (WindowRule* window = WindowRule::Build())
    window->Open(roomRule, RuleSetStore::Shared().currentRule());
}

void ScreensService::OpenRuleHelp(const std::string& helpKey, const std::string&) {
  // The window's title is the key's caption.
  WindowRuleHelp::Show(helpKey);
}

void ScreensService::ClearBootCount() {
  BootController::ClearBootCount();
}

}  // namespace daifugo
