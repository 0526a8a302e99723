#pragma once
// The lobby mode chosen last. It lives for the whole run and almost every part of online play
// reads it; the lobby scene sets it when the user enters a mode.

#include "services/LobbyMode.h"

namespace daifugo {

class CurrentLobbyMode {
 public:
  using Mode = services::LobbyMode;

  CurrentLobbyMode() = delete;

  static Mode mode() { return mode_; }
  static void SetMode(Mode mode) { mode_ = mode; }
  static bool isZenkoku() { return mode_ == Mode::Zenkoku; }
  // The friends and the password modes.
  static bool isFriends() { return mode_ == Mode::Friends || mode_ == Mode::Password; }
  static bool isPassword() { return mode_ == Mode::Password; }
  static bool isStandalone() { return mode_ == Mode::Standalone; }

 private:
  static inline Mode mode_ = Mode::Zenkoku;
};

}  // namespace daifugo
