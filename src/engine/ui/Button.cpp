/*
 * Turns press and click messages into tints, a sound and the click event. The enabled state lives
 * in both the button's own flag and the box collider on its object; SetEnabled writes both, and
 * messages are ignored unless both are on.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/Object.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/UiHost.h"

namespace engine::ui {
namespace {
float g_clickVolume = 1.0f;  // the toolkit's one click volume, as the settings screens set it
}

float Button::clickVolume() {
  return g_clickVolume;
}
void Button::SetClickVolume(float volume) {
  g_clickVolume = std::clamp(volume, 0.0f, 1.0f);
}

Widget* Button::Target() const {
  if (Widget* w = tweenTarget.get()) return w;
  return host::Get<Widget>(host::OwnerOf(*this));
}

void Button::ShowColor(const Color& c) const {
  if (Widget* w = Target()) {
    Color keepAlpha = c;
    // The widget's present alpha is kept, so a faded button does not jump to another opacity when
    // its tint changes.
    keepAlpha.a = w->alpha();
    w->SetColor(keepAlpha);
  }
}

bool Button::isEnabled() const {
  BoxCollider* box = host::Get<BoxCollider>(host::OwnerOf(*this));
  // A button without a collider depends on its own flag alone.
  return enabled_ && (!box || host::Enabled(*box));
}

void Button::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (BoxCollider* box = host::Get<BoxCollider>(host::OwnerOf(*this)))
    host::SetEnabled(*box, enabled);
  ShowColor(enabled ? defaultColor : disabledColor);
}

void Button::OnUiMessage(const UiMessage& message) {
  if (!isEnabled()) return;
  if (message.name == kOnPress) {
    ShowColor(message.pressed ? pressedColor : defaultColor);
  } else if (message.name == kOnClick) {
    // The sound starts before the event is raised, so a handler that changes the sound or volume
    // affects the next click.
    if (clickSound && g_clickVolume > 0)
      AudioSystem::Shared().backend().PlayEffect(clickSound, false, g_clickVolume);
    onClick.Raise();
  }
}

}  // namespace engine::ui
