// Drives the UI of a running application the way a finger would: read a label's text, tap a
// screen point, press a button by object name or path. Taps go through the real input path
// (picking, press, release, click), so a button covered by a dialog is not pressed.
// As an extension of the engine's test driver: driver.extension<ui::UiTestDriver>(); it
// gives a headless application without a UI a 640 × 1136 headless display of its own.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/Affine2.h"

namespace engine {
class Object;
class TestDriver;
}  // namespace engine

namespace engine::ui {

class UiSystem;
class UiFrontEnd;

class UiTestDriver {
 public:
  explicit UiTestDriver(TestDriver& driver);
  explicit UiTestDriver(UiSystem& ui);
  ~UiTestDriver();

  // The text of the label on the object (or its first label below it), tags included.
  static std::optional<std::string> ReadLabel(std::string_view nameOrPath);
  // The same with the colour tags removed.
  static std::optional<std::string> ReadLabelPlain(std::string_view nameOrPath);

  // Finger down at a screen point (pixels, y up from the bottom-left), a frame, up, a frame.
  void Tap(Vec2f screen);
  // Taps the centre of the object's hit area; true when the tap reached that object.
  bool PressButton(std::string_view nameOrPath);
  // The screen point of the centre of an object's hit area (or of its widget).
  static std::optional<Vec2f> ScreenPointOf(const Object& object);
  // A tap at the screen point lands on the object or on a part of it: nothing drawn over it
  // there takes the touch.
  static bool Reaches(Vec2f screen, Object& object);
  // A point of the object's hit area that a tap reaches, found as a person finds the part of a
  // card that shows between the others: across the middle from the left edge first, then across
  // the lower and the upper band. None while all of it is covered.
  static std::optional<Vec2f> VisiblePointOf(Object& object);

  UiSystem& ui() { return *ui_; }

 private:
  // The screen point at a fraction of the object's hit area (0, 0 the bottom-left corner).
  static std::optional<Vec2f> ScreenPointAt(const Object& object, Vec2f fraction);

  TestDriver* driver_ = nullptr;
  std::unique_ptr<UiFrontEnd> ownFrontEnd_;
  UiSystem* ui_ = nullptr;
};

}  // namespace engine::ui
