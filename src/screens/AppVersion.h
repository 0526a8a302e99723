// The app's version on a screen: at start the version label shows the version name and the
// debug label "Ver(" + the version + ") (QRT20)" over the game server's address. Whether a
// screen shows the debug label is its own layout's choice.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine::ui {
class Label;
}

namespace daifugo {

class AppVersion : public engine::Component {
 public:
  engine::Ref<engine::ui::Label> versionLabel;
  engine::Ref<engine::ui::Label> debugLabel;

  void Start() override;

  static std::string DebugText();
};

}  // namespace daifugo
