#pragma once
// What lower subsystems call of screens: scene changes, the windows the table opens and the
// boot's counter. Every method has one comment line; a method whose caller tolerates absence
// has a body with the safe answer, so the base class itself is the implementation in force
// until the app installs the real one.

#include <functional>
#include <string>

#include "rules/DfRule.h"

namespace daifugo::services {

class Screens {
 public:
  virtual ~Screens() = default;

  // A scene change with fades; a request during a transition is ignored.
  virtual void LoadLevel(const std::string& nextScene, bool networked, bool interstitial);
  // The room's scene load on every member: a fading change queued behind a running one, then
  // onLoaded once the scene has loaded (the networking service resumes delivery there).
  virtual void LoadLevelForRoom(const std::string& nextScene, std::function<void()> onLoaded);
  // Shows the in-game options window; its exit button runs onExitRoom, its report button takes
  // the table's report text from createBugReport.
  virtual void OpenConfigWindow(std::function<void()> onExitRoom,
                                std::function<std::string(const std::string&)> createBugReport) {
    (void)onExitRoom;
    (void)createBugReport;
  }
  // Shows the options window over the tutorial: its exit asks the tutorial's question and Yes
  // runs onExitTutorial.
  virtual void OpenTutorialConfigWindow(std::function<void()> onExitTutorial);
  // Shows the rules window comparing the room's rule with the user's current rule set.
  virtual void OpenRuleWindow(const DfRule& roomRule) { (void)roomRule; }
  // The user's current rule of his rule sets.
  virtual DfRule CurrentRule() const = 0;
  // Deletes the friends-mode lobby's saved friend selection (the account transfer).
  virtual void DeleteFriendsSelection() = 0;
  // Clears the boot's unfinished-start counter.
  virtual void ClearBootCount();
  // Opens the support mail of that kind ("Error", "Ban", "Inherited"...).
  virtual void MailToSupport(const std::string& messageType);
  // Deletes all local save data (the options' data reset).
  virtual void DeleteSaveData();
  // Opens the help window with the help text of that key and that title sprite.
  virtual void OpenRuleHelp(const std::string& helpKey, const std::string& titleSprite);
};

}  // namespace daifugo::services
