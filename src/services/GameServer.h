#pragma once
// What lower subsystems call of the game-server client (account, icons, bug reports, error scene). Every method has one comment line; a method
// whose caller tolerates absence has a body with the safe answer, so the base class itself is
// the implementation in force until the app installs the real one.

namespace daifugo::services {

class GameServer {
 public:
  virtual ~GameServer() = default;
};

}  // namespace daifugo::services
