// The online start of the command line: the account and the relay's ticket from the game
// server's status answer, then the lobby of the mode, which starts as its start button does:
// the unfinished game's room again after a restart, else a room of the mode with the rule.
// A robot run ends with exit code 1 when the error scene takes over; when it offers to resume,
// the robot first presses Resume and sees the lobby's start through.
#pragma once

#include <string>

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
  engine::Task WatchForError();
  engine::Task PressResume();
  void Fail(const char* what);

  engine::Task run_;
  engine::Task watch_;
  std::string resumeEnd_;
};

}  // namespace daifugo::app
