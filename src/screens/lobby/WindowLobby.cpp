/*
 * A failed controller lookup is repeated on the next call, and both dialog getters return null
 * while there is no controller, so callers check for it.
 */
#include "screens/lobby/WindowLobby.h"

#include "foundation/Utility.h"
#include "screens/lobby/LobbyController.h"

namespace daifugo::lobby {

LobbyController* WindowLobby::ctl() {
  if (!ctl_) ctl_ = Utility::FindWithTag<LobbyController>();
  return ctl_.get();
}

Dialog* WindowLobby::dialog() {
  LobbyController* c = ctl();
  return c != nullptr ? c->dialog() : nullptr;
}

DialogConnecting* WindowLobby::connecting() {
  LobbyController* c = ctl();
  return c != nullptr ? c->connecting() : nullptr;
}

}  // namespace daifugo::lobby
