/*
 * Gives several screen duties default bodies that report the request through the log or
 * AbsentReader and carry none of it out.
 */
#include "services/Screens.h"

#include "engine/Log.h"
#include "services/AbsentReader.h"

namespace daifugo::services {

void Screens::LoadLevel(const std::string& nextScene, bool, bool) {
  engine::LogWarning("no scene transitions yet: " + nextScene + " not loaded");
}

void Screens::LoadLevelForRoom(const std::string& nextScene, std::function<void()> onLoaded) {
  LoadLevel(nextScene, true, false);
  // onLoaded runs before this call returns, though no scene was loaded, so a caller that continues
  // from it is not left waiting.
  if (onLoaded) onLoaded();
}

// The exit callback is dropped unrun.
void Screens::OpenTutorialConfigWindow(std::function<void()>) {
  AbsentReader::ReportHook("tutorial options window");
}

void Screens::MailToSupport(const std::string& messageType) {
  AbsentReader::ReportHook("support mail (" + messageType + ")");
}

void Screens::DeleteSaveData() {
  AbsentReader::ReportHook("save data reset");
}

void Screens::OpenRuleHelp(const std::string& helpKey, const std::string&) {
  AbsentReader::ReportHook("help window (" + helpKey + ")");
}

void Screens::ClearBootCount() {
  AbsentReader::ReportHook("boot counter");
}

}  // namespace daifugo::services
