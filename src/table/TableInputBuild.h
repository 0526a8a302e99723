// The user's hand input as the table scene carries it: the input hub over the user's hand
// view with its time bank, the play, pass, cancel, exchange, pass-on and discard buttons
// above the hand, the information balloon and the queen-bomber and revolution windows.
#pragma once

namespace engine {
class Object;
}

namespace daifugo {

class ActionTimerView;
class DialogInfomation;
class TefudaView;
class UserInput;

class TableInputBuild {
 public:
  struct Parts {
    UserInput* userInput = nullptr;
    DialogInfomation* dialogInfomation = nullptr;
  };
  // Builds the parts under the UI root, bound to the user's hand and the time gauge.
  static Parts Build(engine::Object& uiRoot, TefudaView& hand, ActionTimerView& gauge);
};

}  // namespace daifugo
