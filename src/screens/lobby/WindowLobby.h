// The base of every lobby window: the scene's lobby controller (found by its tag on first
// use) and its dialogs, and the start flag.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace daifugo {
class Dialog;
class DialogConnecting;
}  // namespace daifugo

namespace daifugo::lobby {

class LobbyController;

class WindowLobby : public engine::Component {
 public:
  bool started = false;

  LobbyController* ctl();
  Dialog* dialog();
  DialogConnecting* connecting();

 protected:
  void Start() override { OnStart(); }
  // Runs when the window first starts.
  virtual void OnStart() { started = true; }

 private:
  engine::Ref<LobbyController> ctl_;
};

}  // namespace daifugo::lobby
