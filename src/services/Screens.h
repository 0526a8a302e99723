#pragma once
// What lower subsystems call of screens: scene changes, the windows the table opens (options,
// rules, room chat, friend invitation) and the boot's counter. Every method has one comment line
// and no body: services::AbsentScreens is the implementation in force until the app installs the
// real one (no windows, the default rule).

#include <functional>
#include <string>

#include "rules/DfRule.h"

namespace engine {
class Object;
}

namespace daifugo {
class Dialog;
class DialogConnecting;
}  // namespace daifugo

namespace daifugo::services {

struct RoomSummary;

class Screens {
 public:
  virtual ~Screens() = default;

  // A scene change with fades; a request during a transition is ignored.
  virtual void LoadLevel(const std::string& nextScene, bool networked, bool interstitial) = 0;
  // The room's scene load on every member: a fading change queued behind a running one, then
  // onLoaded once the scene has loaded (the networking service resumes delivery there).
  virtual void LoadLevelForRoom(const std::string& nextScene, std::function<void()> onLoaded) = 0;
  // Shows the in-game options window; its exit button runs onExitRoom, its report button takes
  // the table's report text from createBugReport.
  virtual void OpenConfigWindow(std::function<void()> onExitRoom,
                                std::function<std::string(const std::string&)> createBugReport) = 0;
  // Shows the options window over the tutorial: its exit asks the tutorial's question and Yes
  // runs onExitTutorial.
  virtual void OpenTutorialConfigWindow(std::function<void()> onExitTutorial) = 0;
  // Shows the room chat windows of the "Game" scene at a round's set-up.
  virtual void ShowRoomChat() = 0;
  // Shows the friend invitation window for the room; its object hides itself when done (none
  // when there is no window).
  virtual engine::Object* OpenInvitationWindow(
      const RoomSummary& room, std::function<Dialog*()> getDialog,
      std::function<DialogConnecting*()> getDialogConnecting) = 0;
  // Shows the rules window comparing the room's rule with the user's current rule set.
  virtual void OpenRuleWindow(const DfRule& roomRule) = 0;
  // The user's current rule of his rule sets.
  virtual DfRule CurrentRule() const = 0;
  // Deletes the friends-mode lobby's saved friend selection (the account transfer).
  virtual void DeleteFriendsSelection() = 0;
  // Clears the boot's unfinished-start counter.
  virtual void ClearBootCount() = 0;
  // Opens the support mail of that kind ("Error", "Ban", "Inherited"...).
  virtual void MailToSupport(const std::string& messageType) = 0;
  // Deletes all local save data (the options' data reset).
  virtual void DeleteSaveData() = 0;
  // Opens the help window with the help text of that key and that title sprite.
  virtual void OpenRuleHelp(const std::string& helpKey, const std::string& titleSprite) = 0;
};

}  // namespace daifugo::services
