// The online start of the command line: the account and the relay's ticket from the game
// server's status answer, then the lobby of the mode, which starts as its start button does:
// the unfinished game's room again after a restart, else a room of the mode with the rule.
// A robot's run is watched for the error scene (RobotErrorWatch).
#pragma once

#include "engine/Component.h"
#include "engine/Task.h"

namespace daifugo::app {

class OnlineEntry : public engine::Component {
 public:
  // The scene's builder: one object with this component.
  static void BuildScene();

 protected:
  void Start() override;

 private:
  engine::Task Run();
  void Fail(const char* what);

  engine::Task run_;
};

}  // namespace daifugo::app
