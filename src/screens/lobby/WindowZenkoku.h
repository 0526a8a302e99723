// The nationwide menu: choose a rule oneself, leave it to the lobby, or change one's rule;
// below the buttons, the running event.
#pragma once

#include "screens/lobby/WindowLobby.h"

namespace daifugo::lobby {

class WindowZenkoku : public WindowLobby {
 public:
  void Open() { object().SetActive(true); }
  void Close() { object().SetActive(false); }
  void OnButtonBack();
  void OnButtonManual();
  void OnButtonOmakase();
  void OnButtonRule();

  static WindowZenkoku& Build(engine::Object& root);
};

}  // namespace daifugo::lobby
