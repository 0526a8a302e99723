#pragma once
// What lower subsystems call of screens (transitions, title, options and rule windows, tutorial). Every method has one comment line; a method
// whose caller tolerates absence has a body with the safe answer, so the base class itself is
// the implementation in force until the app installs the real one.

namespace daifugo::services {

class Screens {
 public:
  virtual ~Screens() = default;
};

}  // namespace daifugo::services
