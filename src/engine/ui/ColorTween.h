// The toolkit's own widget-colour tween: moves the colour of the widget on its object
// linearly to a target over a duration of game time, then switches itself off. Starting a
// new one on the same object replaces the running one from the colour shown now.
#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/render/Color.h"

namespace engine {
class Object;
}

namespace engine::ui {

class ColorTween : public Component {
 public:
  // Starts (or restarts) the tween on the object; null when it has no widget.
  static ColorTween* Begin(Object& object, float duration, const Color& to);

  Color from;
  Color to;
  float duration = 0;
  float elapsed = 0;
  Event<> onFinished;

  // Advances by `dt` seconds; Update does it with the frame's delta.
  void Step(float dt);
  void Update() override;
};

}  // namespace engine::ui
