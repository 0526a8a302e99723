// Moving between the lobby windows: each step closes the window it leaves and sets the header
// and the tip of the one it opens.
#include <stdexcept>

#include "engine/ui/Label.h"
#include "rules/RuleSet.h"
#include "screens/lobby/LobbyController.h"
#include "screens/lobby/LobbyTexts.h"
#include "screens/lobby/LobbyTopInfo.h"
#include "screens/lobby/WindowChangeRule.h"
#include "screens/lobby/WindowConfirmRule.h"
#include "screens/lobby/WindowFriendList.h"
#include "screens/lobby/WindowRoomList.h"
#include "screens/lobby/WindowRoomPassword.h"
#include "screens/lobby/WindowRuleList.h"
#include "screens/lobby/WindowZenkoku.h"
#include "screens/rules/RuleSetStore.h"
#include "services/Account.h"
#include "services/GameServer.h"
#include "services/Services.h"

namespace daifugo::lobby {
namespace {

// Reached only by a mode value outside the enumeration.
[[noreturn]] void ThrowMode(LobbyController::Mode mode) {
  throw std::logic_error("mode = " + std::to_string(static_cast<int>(mode)));
}

// Gives the numeric id that the header needs for the user's own room; an id that is not a number,
// or too large for an int, becomes 0.
std::int32_t OwnId(const services::Account& account) {
  try {
    return std::stoi(account.userId);
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace

void LobbyController::SetTip(std::string_view text) {
  if (engine::ui::Label* l = tips.get()) l->SetText(std::string(text));
}

// Opens the first window of the current mode. ConfirmBack also returns here, so this has to work
// repeatedly and not just at the start of the scene.
void LobbyController::SetActiveTop() {
  switch (mode()) {
    case Mode::Zenkoku:
      OpenZenkoku();
      return;
    case Mode::Friends:
      OpenRoomList();
      return;
    case Mode::Password:
      OpenInputPassword();
      return;
    case Mode::Standalone:
      OpenConfirmRule();
      return;
  }
  ThrowMode(mode());
}

// The header shows the player count at once, which is 0 before any room list has come, and is
// renewed when the first one arrives: "0人" becomes, say, "12人".
void LobbyController::OpenZenkoku() {
  if (LobbyTopInfo* top = topInfo.get()) top->Open(LobbyTexts::HeaderZenkoku(countOfPlayers));
  SetTip(LobbyTexts::kTipZenkoku);
  if (WindowZenkoku* w = windowZenkoku.get()) w->Open();
  // With a list already received the count needs no renewal. A handle other than zero means that
  // the handler was registered before; it isn't reset after removal, so reopening the window adds
  // no second one.
  if (receivedRoomList || headerRenewal_ != 0) return;
  engine::Ref<LobbyController> self(this);
  headerRenewal_ = onReceivedRoomListUpdate += [self] {
    LobbyController* c = self.get();
    if (c == nullptr) return;
    if (LobbyTopInfo* top = c->topInfo.get()) {
      top->Open(LobbyTexts::HeaderZenkoku(c->countOfPlayers));
    }
    // The handler removes itself, so later updates don't open the header again.
    c->onReceivedRoomListUpdate.Remove(c->headerRenewal_);
  };
}

// Closing also hides the shared header and empties the shared tip. When moving on, the old window
// must therefore be closed before the next one is opened, or the new header and tip would be wiped
// out. The same holds for the other Close methods that clear them.
void LobbyController::CloseZenkoku() {
  if (WindowZenkoku* w = windowZenkoku.get()) w->Close();
  if (LobbyTopInfo* top = topInfo.get()) top->Close();
  SetTip("");
}

void LobbyController::OpenRuleList() {
  if (LobbyTopInfo* top = topInfo.get()) top->Open(std::string(LobbyTexts::kHeaderRuleList));
  SetTip(LobbyTexts::kTipRuleList);
  if (WindowRuleList* w = windowRuleList.get()) w->Open();
}

void LobbyController::CloseRuleList() {
  if (WindowRuleList* w = windowRuleList.get()) w->Close();
  if (LobbyTopInfo* top = topInfo.get()) top->Close();
  SetTip("");
}

void LobbyController::OpenRoomList() {
  if (LobbyTopInfo* top = topInfo.get()) top->Open(std::string(LobbyTexts::kHeaderRoomList));
  SetTip(LobbyTexts::kTipRoomList);
  if (WindowRoomList* w = windowRoomList.get()) w->Open();
}

void LobbyController::CloseRoomList() {
  if (WindowRoomList* w = windowRoomList.get()) w->Close();
  if (LobbyTopInfo* top = topInfo.get()) top->Close();
  SetTip("");
}

// This step has no tip of its own, so the line is emptied in case an earlier one is still showing.
void LobbyController::OpenInputPassword() {
  if (LobbyTopInfo* top = topInfo.get()) top->Open(std::string(LobbyTexts::kHeaderPassword));
  SetTip("");
  if (WindowRoomPassword* w = windowRoomPassword.get()) w->Open();
}

void LobbyController::CloseInputPassword() {
  if (WindowRoomPassword* w = windowRoomPassword.get()) w->Close();
  if (LobbyTopInfo* top = topInfo.get()) top->Close();
  SetTip("");
}

// The friend list leaves the shared header alone, both here and on closing; it only uses the tip.
void LobbyController::OpenFriendList() {
  SetTip(LobbyTexts::kTipFriendList);
  if (WindowFriendList* w = windowFriendList.get()) w->Open();
}

void LobbyController::CloseFriendList() {
  // Saved on every close, whichever way the user leaves, so the next load finds the latest
  // selection.
  SaveFriendsSelection();
  if (WindowFriendList* w = windowFriendList.get()) w->Close();
  SetTip("");
}

// Opens over the current step and leaves its header and tip as they are. If the window is gone,
// onFinish is never called.
void LobbyController::OpenChangeRule(std::function<void()> onFinish) {
  if (WindowChangeRule* w = windowChangeRule.get()) w->Open(std::move(onFinish));
}

void LobbyController::CloseConfirmRule() {
  if (WindowConfirmRule* w = windowConfirmRule.get()) w->Close();
  if (LobbyTopInfo* top = topInfo.get()) top->Close();
  SetTip("");
}

// Picks the header and the rule for the confirmation, then hands over to the overload that opens
// the window. A selected rule or room means joining with a fixed rule; without one the user's own
// current rule is used to create. The selections must be set or reset before this is called.
void LobbyController::OpenConfirmRule() {
  LobbyTopInfo* top = topInfo.get();
  const services::Account account = services::Services::Server().OwnAccount();
  switch (mode()) {
    case Mode::Zenkoku:
      if (top != nullptr) {
        // A selected rule takes precedence over isOmakase, so a leave-it-to-me choice that found a
        // rule shows the join header with its player count. The omakase header appears only when
        // none was found.
        top->Open(selectedRuleInfo
                      ? LobbyTexts::HeaderZenkokuJoin(selectedRuleInfo->connectedPlayers)
                  : isOmakase ? std::string(LobbyTexts::kHeaderOmakase)
                              : std::string(LobbyTexts::kHeaderZenkokuCreate));
      }
      if (selectedRuleInfo) {
        OpenConfirmRule(selectedRuleInfo->rule, false);
      } else {
        OpenConfirmRule(currentRule(), true);
      }
      // Nationwide play is decided by selectedRuleInfo, so it must not reach the room test at the
      // end.
      return;
    case Mode::Friends:
      // The host's id and name go with the header when joining; the user's own go with it when
      // creating.
      if (top != nullptr && selectedRoomInfo) {
        top->OpenWithRoomInfo(LobbyTexts::HeaderFriendsJoin(selectedRoomInfo->hostPlayerName(),
                                                            selectedRoomInfo->playerCount()),
                              selectedRoomInfo->hostPlayerId(), selectedRoomInfo->hostPlayerName());
      } else if (top != nullptr) {
        top->OpenWithRoomInfo(LobbyTexts::HeaderFriendsCreate(account.userName), OwnId(account),
                              account.userName);
      }
      break;
    case Mode::Password:
      if (top != nullptr && selectedRoomInfo) {
        top->OpenWithRoomInfo(
            LobbyTexts::HeaderPasswordJoin(inputedPassword, selectedRoomInfo->playerCount()),
            selectedRoomInfo->hostPlayerId(), selectedRoomInfo->hostPlayerName());
      } else if (top != nullptr) {
        top->OpenWithRoomInfo(LobbyTexts::HeaderPasswordCreate(inputedPassword), OwnId(account),
                              account.userName);
      }
      break;
    case Mode::Standalone:
      if (top != nullptr) top->Open(std::string(LobbyTexts::kHeaderStandalone));
      OpenConfirmRule(currentRule(), true);
      return;
    default:
      ThrowMode(mode());
  }
  // Shared by Friends and Password, which both join through selectedRoomInfo.
  if (selectedRoomInfo) {
    OpenConfirmRule(selectedRoomInfo->rule(), false);
  } else {
    OpenConfirmRule(currentRule(), true);
  }
}

// isOwnRule chooses the tip and is passed on to the window. The callback holds a Ref instead of
// this, so going back after the controller is gone does nothing.
void LobbyController::OpenConfirmRule(const DfRule& rule, bool isOwnRule) {
  SetTip(LobbyTexts::TipConfirm(mode(), isOwnRule));
  WindowConfirmRule* w = windowConfirmRule.get();
  if (w == nullptr) return;
  engine::Ref<LobbyController> self(this);
  w->Open(rule, isOwnRule, [self] {
    if (LobbyController* c = self.get()) c->ConfirmBack();
  });
}

// Goes back to the step that led to the confirmation, worked out from the mode and the selections.
// These must therefore stay unchanged while the window is open.
void LobbyController::ConfirmBack() {
  switch (mode()) {
    case Mode::Zenkoku:
      // Leave-it-to-me skips the rule list, so its way back skips it too.
      if (isOmakase) {
        SetActiveTop();
      } else {
        OpenRuleList();
      }
      return;
    case Mode::Friends:
      // Joining came from the room list, whereas creating came through the friend list.
      if (selectedRoomInfo) {
        SetActiveTop();
      } else {
        OpenFriendList();
      }
      return;
    case Mode::Password:
      SetActiveTop();
      return;
    case Mode::Standalone:
      // The confirmation is the first window of this mode, so going back leaves the lobby.
      GoToTitle();
      return;
  }
  throw std::logic_error("LobbyController.mode=" + std::to_string(static_cast<int>(mode())));
}

}  // namespace daifugo::lobby
