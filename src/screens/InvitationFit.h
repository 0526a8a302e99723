// Whether a friend-match invitation fits a lobby mode: one with a password is for the
// password lobby, one without for the friends lobby; no other mode takes invitations.
#pragma once

#include "services/LobbyMode.h"

namespace daifugo {

class InvitationFit {
 public:
  InvitationFit() = delete;
  static bool Fits(services::LobbyMode mode, bool hasPassword) {
    if (mode == services::LobbyMode::Password) return hasPassword;
    return mode == services::LobbyMode::Friends && !hasPassword;
  }
};

}  // namespace daifugo
