// A table button whose showing, hiding, enabling and disabling also tints its label.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"

namespace daifugo {

class ButtonInGame : public engine::Component {
 public:
  engine::Ref<engine::ui::Button> button;
  // The object's own widget and the widget of its child "Text" (only with a button).
  std::vector<engine::Ref<engine::ui::Widget>> widgets;

  // Shows or hides the button's object; showing also enables it.
  void SetActive(bool b);
  void SetEnabled(bool b);

 protected:
  void Awake() override;
};

}  // namespace daifugo
