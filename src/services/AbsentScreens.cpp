/*
 * Replaces windows and scene changes by log lines or by nothing, and keeps no state. Calls that
 * take callbacks drop them, except the room load, which goes through LoadLevel and then continues
 * its caller.
 */
#include "services/AbsentScreens.h"

#include "engine/Log.h"
#include "services/AbsentReader.h"

namespace daifugo::services {

DfRule AbsentScreens::CurrentRule() const {
  return {};
}

void AbsentScreens::DeleteFriendsSelection() {
  AbsentReader::ReportHook("friend selection delete");
}

void AbsentScreens::LoadLevel(const std::string& nextScene, bool, bool) {
  engine::LogWarning("no scene transitions yet: " + nextScene + " not loaded");
}

// LoadLevel is virtual, so a derived class that overrides it also sees room loads, as networked
// and without an interstitial. The callback then runs before this returns, which lets the caller
// go on although no scene was loaded.
void AbsentScreens::LoadLevelForRoom(const std::string& nextScene, std::function<void()> onLoaded) {
  LoadLevel(nextScene, true, false);
  if (onLoaded) onLoaded();
}

void AbsentScreens::OpenConfigWindow(std::function<void()>,
                                     std::function<std::string(const std::string&)>) {}

void AbsentScreens::OpenTutorialConfigWindow(std::function<void()>) {
  AbsentReader::ReportHook("tutorial options window");
}

void AbsentScreens::ShowRoomChat() {}

// Neither getter is called, and the caller gets null instead of a window object.
engine::Object* AbsentScreens::OpenInvitationWindow(const RoomSummary&, std::function<Dialog*()>,
                                                    std::function<DialogConnecting*()>) {
  return nullptr;
}

void AbsentScreens::OpenRuleWindow(const DfRule&) {}

void AbsentScreens::ClearBootCount() {
  AbsentReader::ReportHook("boot counter");
}

void AbsentScreens::MailToSupport(const std::string& messageType) {
  AbsentReader::ReportHook("support mail (" + messageType + ")");
}

void AbsentScreens::DeleteSaveData() {
  AbsentReader::ReportHook("save data reset");
}

void AbsentScreens::OpenRuleHelp(const std::string& helpKey, const std::string&) {
  AbsentReader::ReportHook("help window (" + helpKey + ")");
}

}  // namespace daifugo::services
