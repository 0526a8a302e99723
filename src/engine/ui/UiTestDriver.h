// Drives the UI of a running application the way a finger would, for tests and the
// headless app: read a label's text, tap a screen point, press a button by object name or
// path. Taps go through the real input path (picking, press, release, click), so a button
// covered by a dialog is not pressed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/render/Affine2.h"

namespace engine {
class Object;
}

namespace engine::ui {

class UiSystem;

class UiTestDriver {
 public:
  explicit UiTestDriver(UiSystem& ui) : ui_(ui) {}

  // The text of the label on the object (or its first label below it), tags included.
  static std::optional<std::string> ReadLabel(std::string_view nameOrPath);
  // The same with the colour tags removed.
  static std::optional<std::string> ReadLabelPlain(std::string_view nameOrPath);

  // Finger down at a screen point (y up), one frame, finger up, one frame.
  void Tap(Vec2f screen);
  // Taps the centre of the object's hit area; true when the tap reached that object.
  bool PressButton(std::string_view nameOrPath);
  // The screen point of the centre of an object's hit area (or of its widget).
  static std::optional<Vec2f> ScreenPointOf(const Object& object);

 private:
  UiSystem& ui_;
};

}  // namespace engine::ui
