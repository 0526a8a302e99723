// The message box and connecting overlay the profile editors use: those of the scene's
// controller (the options screen's, or the title screen's on the first-boot form).
#pragma once

namespace daifugo {

class Dialog;
class DialogConnecting;

class ProfileDialogs {
 public:
  ProfileDialogs() = delete;
  static Dialog* dialog();
  static DialogConnecting* connecting();
  // The editors run inside the options screen (its controller is the scene's).
  static bool onOptionsScreen();
};

}  // namespace daifugo
