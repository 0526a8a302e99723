// The highlight of a button: pressing fades the overlay in, releasing (or dragging the finger
// off the button) fades it out. Nothing happens while the overlay's target is not active.
#pragma once

#include "engine/ui/UiMessage.h"
#include "foundation/ui/UISpriteAdd.h"

namespace daifugo {

class UIButtonEffect : public UISpriteAdd, public engine::ui::UiMessageReceiver {
 public:
  void OnUiMessage(const engine::ui::UiMessage& message) override;
};

}  // namespace daifugo
