#pragma once
// What lower subsystems call of online play (lobby mode, rooms, the networked hub's calls). Every method has one comment line; a method
// whose caller tolerates absence has a body with the safe answer, so the base class itself is
// the implementation in force until the app installs the real one.

namespace daifugo::services {

class OnlinePlay {
 public:
  virtual ~OnlinePlay() = default;
};

}  // namespace daifugo::services
