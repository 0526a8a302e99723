// The templates of the shared windows and widgets, registered with the engine under their
// class names: "Dialog", "DialogConnecting", "DialogWaitTime", "DialogInfomation",
// "HeaderAndFooter", "PlayerView", "PlayerViewResult". A name that is already registered (a
// screen's own version) is left as it is. CreateTemplate calls this before it instantiates
// anything.
#pragma once

namespace daifugo {

class FoundationTemplates {
 public:
  FoundationTemplates() = delete;
  static void EnsureRegistered();
};

}  // namespace daifugo
