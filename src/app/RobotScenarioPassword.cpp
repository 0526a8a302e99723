// The password scenario: the title's friends page and its password room, the word typed in the
// password lobby and searched. A listed room of the word is joined; without one the robot
// creates it after the rule confirmation, and whoever types the same word later joins it.
#include <string>
#include <string_view>

#include "app/RobotScenario.h"
#include "app/RobotSight.h"
#include "engine/Object.h"
#include "engine/TestDriver.h"
#include "engine/ui/InputField.h"
#include "foundation/Utility.h"
#include "screens/WindowFriendMode.h"
#include "screens/title/GameModePage.h"
#include "screens/title/TitleController.h"

namespace daifugo::app {
namespace {

constexpr std::string_view kWindow = "UIRoot/Gui/WindowRoomPassword";
constexpr std::string_view kInput = "UIRoot/Gui/WindowRoomPassword/Input/PasswordInput";
constexpr std::string_view kSearch = "UIRoot/Gui/WindowRoomPassword/Input/ButtonSearch";
constexpr std::string_view kShare = "UIRoot/Gui/WindowRoomPassword/Input/ButtonInvite";
constexpr std::string_view kFound = "UIRoot/Gui/WindowRoomPassword/Found";
constexpr std::string_view kFoundNext = "UIRoot/Gui/WindowRoomPassword/Found/ButtonNext";
constexpr std::string_view kCreate = "UIRoot/Gui/WindowRoomPassword/Confirm";
constexpr std::string_view kCreateYes = "UIRoot/Gui/WindowRoomPassword/Confirm/ButtonYes";
constexpr std::string_view kRuleStart = "UIRoot/Gui/WindowConfirmRule/ButtonStart";
constexpr std::string_view kInvitation = "UIRoot/WindowSendPN";
constexpr std::string_view kInvitationCancel = "UIRoot/WindowSendPN/Window/WindowMessage/ButtonNo";

engine::ui::InputField* PasswordField() {
  engine::Object* input = engine::Object::Find(kInput);
  return input ? input->GetComponent<engine::ui::InputField>() : nullptr;
}

}  // namespace

void RobotScenario::Password() {
  ReachTitle();
  PullLever(false);
  TurnCarouselTo(static_cast<int>(GameModePage::Page::Friend));
  ChoosePasswordRoom();
  WaitForScene("Lobby");
  TypePassword();
  if (options_.role == "sharer") {
    SharePassword();
    return;
  }
  const bool found = SearchPassword();
  // The word stays out of the journal: only whether its room was there.
  log_.Write("password-room", {{"found", found ? "yes" : "no"}});
  Frames(15);
  Step(found ? "lobby-password-found" : "lobby-password-create");
  TapPathWhenReachable(found ? kFoundNext : kCreateYes);
  WaitFor("the rule confirmation", [] { return ShownAt(kRuleStart); });
  Frames(15);
  Step("lobby-password-confirm");
  TapPathWhenReachable(kRuleStart);
  // The word was shared beforehand: the new room's offer to invite friends is cancelled.
  if (!found) DeclineInvitation();
  PlayTable(OnlineRounds());
  LeaveGameResult();
}

// The carousel's friends page opens the choice of room; its password room loads the lobby.
void RobotScenario::ChoosePasswordRoom() {
  TapPath("UIRoot/GameModeWindow/Window/ButtonStart");
  TitleController* title = Utility::FindWithTag<TitleController>();
  WindowFriendMode* modes = title ? title->windowFriendMode() : nullptr;
  if (!modes) throw Stuck{"no choice of the friends mode"};
  engine::Ref<engine::Object> choice(&modes->object());
  WaitFor("the choice of the friends mode", [&choice] { return choice && Shown(choice.get()); });
  Frames(15);
  Step("title-friend-mode");
  TapWhenReachable(modes->object().FindChild("ButtonPassword"), "the password room");
}

// The input shows the word remembered from an earlier visit: cleared first, then typed.
void RobotScenario::TypePassword() {
  WaitFor(std::string(kWindow), [] { return ShownAt(kWindow); });
  TapPathWhenReachable(kInput);
  engine::ui::InputField* field = PasswordField();
  if (!field) throw Stuck{"no password field"};
  for (int i = 0; i <= field->characterLimit && !field->value().empty(); ++i) {
    driver_->PressKey("Backspace");
  }
  if (!field->value().empty()) throw Stuck{"the password field keeps its text"};
  driver_->TypeText(options_.password);
  Frames(2);
  if (field->value() != options_.password) throw Stuck{"the typed password in its field"};
}

void RobotScenario::DeclineInvitation() {
  WaitForScene("Game", 120);
  WaitFor(std::string(kInvitationCancel), [] { return ShownAt(kInvitationCancel); });
  Frames(15);
  Step("game-invitation");
  TapPathWhenReachable(kInvitationCancel);
  WaitFor("the invitation window's end", [] { return !ShownAt(kInvitation); });
}

// The share leaves the lobby's connection and makes it again behind the connecting overlay; a
// search afterwards needs the lobby's room list.
void RobotScenario::SharePassword() {
  TapPathWhenReachable(kShare);
  WaitFor("the lobby after the share", [] { return Reachable(engine::Object::Find(kSearch)); });
  const bool found = SearchPassword();
  log_.Write("shared", {{"scene", ActiveScene()}, {"found", found ? "yes" : "no"}});
  Step("lobby-password-shared");
}

bool RobotScenario::SearchPassword() {
  TapPathWhenReachable(kSearch);
  WaitFor("the password's room or the offer to create it",
          [] { return ShownAt(kFound) || ShownAt(kCreate); });
  return ShownAt(kFound);
}

}  // namespace daifugo::app
