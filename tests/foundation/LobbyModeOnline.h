#pragma once
// Online play reduced to the lobby mode, installed for as long as the object lives: what the
// settings and the sound ask of online play.

#include "services/AbsentOnlinePlay.h"
#include "services/OnlinePlay.h"
#include "services/ScopedService.h"

namespace daifugo::testing {

class LobbyModeOnline : public services::AbsentOnlinePlay {
 public:
  explicit LobbyModeOnline(services::LobbyMode mode = services::LobbyMode::Zenkoku) : mode(mode) {}
  services::LobbyMode LobbyModeChosen() const override { return mode; }

  services::LobbyMode mode;

 private:
  services::ScopedService<services::OnlinePlay> installed_{*this};
};

}  // namespace daifugo::testing
