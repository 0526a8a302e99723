#pragma once
// The game-server client's answers to what lower subsystems ask of it: the account record,
// the server switches and the build constants. The icon cache and the bug reporter answer
// through the interface's defaults until they exist.

#include "services/GameServer.h"

namespace daifugo {

class GameServerService : public services::GameServer {
 public:
  services::Account OwnAccount() const override;
  bool BwChooseShuffle() const override;
  bool AppDebug() const override;
};

}  // namespace daifugo
