#pragma once
// The push manager's operations that the boot and the title call: the opt-in prompt, the
// registration, and a friend-match invitation received while the app was closed. The app
// installs the push manager's own answers; until then no prompt is due and no invitation is
// held, so the boot and the title go straight on.

#include <functional>

#include "engine/Task.h"
#include "services/LobbyMode.h"

namespace daifugo {

class Dialog;

class PushHooks {
 public:
  // The answers of the invitation dialog.
  enum class Result { Yes, No, Later };

  struct Operations {
    // The opt-in prompt is due at this boot.
    std::function<bool()> checkDispConfirmRegist;
    // Shows the opt-in prompt in the given dialog; ends when it has been answered.
    std::function<engine::Task(Dialog&)> dispConfirmRegist;
    // Registers the device for push messages.
    std::function<engine::Task()> init;
    // A received invitation waits to be answered.
    std::function<bool()> hasRecieveData;
    // The invitation dialog is showing.
    std::function<bool()> isDialogOpen;
    // Opens the invitation dialog; the callback gets the answer once.
    std::function<void(std::function<void(Result)>)> openDialog;
    // The lobby mode of the received invitation.
    std::function<services::LobbyMode()> getLobbyMode;
    // Sets the lobby mode of the received invitation as the current one.
    std::function<void()> setLobbyMode;
  };

  PushHooks() = delete;

  static void Install(Operations operations);
  static void Uninstall();

  static bool CheckDispConfirmRegist();
  static engine::Task DispConfirmRegist(Dialog& dialog);
  static engine::Task Init();
  static bool HasRecieveData();
  static bool IsDialogOpen();
  // Without an installed manager the callback gets No at once.
  static void OpenDialog(std::function<void(Result)> onResult);
  static services::LobbyMode GetLobbyMode();
  static void SetLobbyMode();
};

}  // namespace daifugo
