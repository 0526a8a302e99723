// A robot's match that the error scene takes over cannot end: the watch ends the app with
// exit code 1 and logs the error's mode and message on one line, for whoever watches the run.
// When the error scene offers an online game back (and the robot was not left idle on
// purpose), the robot first presses Resume and sees the lobby's start through.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Task.h"

namespace daifugo::app {

class RobotErrorWatch : public engine::Component {
 public:
  // Starts the watch on an object of its own, kept across scene loads; online, the robot may
  // take the game back.
  static void Install(bool online);

 protected:
  void Start() override;

 private:
  engine::Task Watch();
  engine::Task PressResume();
  static void Fail(const std::string& what);

  bool online_ = false;
  engine::Task watch_;
  std::string resumeEnd_;
};

}  // namespace daifugo::app
