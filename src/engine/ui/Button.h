// A button: tints its target widget for its state (default, pressed, disabled) and raises
// `onClick` on a click while enabled, playing its click sound at the UI's click volume.
// Disabling it also switches its hit area off.
#pragma once

#include <memory>

#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Color.h"
#include "engine/ui/UiMessage.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class Button : public Component, public UiMessageReceiver {
 public:
  Ref<Widget> tweenTarget;  // none: the widget on the button's own object
  Color defaultColor = Color::White();
  Color pressedColor{0.72f, 0.72f, 0.72f, 1.0f};
  Color disabledColor{0.5f, 0.5f, 0.5f, 1.0f};
  std::shared_ptr<AudioClip> clickSound;  // none: silent

  // The volume of every button's click sound, 0..1 (the settings set it; 0 silences clicks).
  static float clickVolume();
  static void SetClickVolume(float volume);

  bool isEnabled() const;
  void SetEnabled(bool enabled);

  Event<> onClick;

  void OnUiMessage(const UiMessage& message) override;

 private:
  Widget* Target() const;
  void ShowColor(const Color& c) const;
  bool enabled_ = true;
};

}  // namespace engine::ui
