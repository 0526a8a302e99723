#pragma once
// What lower subsystems call of social (friends, block list, chat, invitations). Every method has one comment line; a method
// whose caller tolerates absence has a body with the safe answer, so the base class itself is
// the implementation in force until the app installs the real one.

namespace daifugo::services {

class Social {
 public:
  virtual ~Social() = default;
};

}  // namespace daifugo::services
