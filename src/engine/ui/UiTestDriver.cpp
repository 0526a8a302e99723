/*
 * Finds objects by name, turns their hit areas into screen points and sends taps there, running
 * frames so that the UI reacts. A point starts in the object's local space, is carried to UI world
 * space and then through the root's scaling to window pixels. Picking through the UI camera tells
 * whether that point belongs to the wanted object or to something covering it.
 */
#include "engine/ui/UiTestDriver.h"

#include "engine/Application.h"
#include "engine/Object.h"
#include "engine/TestDriver.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/ColorTagText.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiFrontEnd.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTree.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

UiTestDriver::UiTestDriver(TestDriver& driver) : driver_(&driver) {
  // The running UI is preferred. When there is none, this driver owns a headless front end, and
  // ui_ points into it for as long as the driver lives.
  ui_ = UiSystem::Current();
  if (!ui_) {
    ownFrontEnd_ = UiFrontEnd::Headless(driver.runner().app());
    ui_ = &ownFrontEnd_->ui();
  }
}

UiTestDriver::UiTestDriver(UiSystem& ui) : ui_(&ui) {}

UiTestDriver::~UiTestDriver() = default;

std::optional<std::string> UiTestDriver::ReadLabel(std::string_view nameOrPath) {
  Object* o = Object::Find(nameOrPath);
  if (!o) return std::nullopt;
  Label* label = o->GetComponent<Label>();
  if (!label) label = o->GetComponentInChildren<Label>(true);
  if (!label) return std::nullopt;
  return label->text();
}

std::optional<std::string> UiTestDriver::ReadLabelPlain(std::string_view nameOrPath) {
  auto text = ReadLabel(nameOrPath);
  if (!text) return std::nullopt;
  return ColorTagText::StripTags(*text);
}

void UiTestDriver::Tap(Vec2f screen) {
  // With a display 1136 high, a tap at y = 100 from the bottom enters the queue as y = 1036.
  if (driver_) {
    // The input queue carries pixels from the top-left.
    driver_->Tap({screen.x, static_cast<float>(ui_->display().height()) - screen.y});
    return;
  }
  ui_->input().InjectDown(screen);
  Application::Get().RunFrame();
  ui_->input().InjectUp(screen);
  Application::Get().RunFrame();
}

std::optional<Vec2f> UiTestDriver::ScreenPointOf(const Object& object) {
  return ScreenPointAt(object, {0.5f, 0.5f});
}

std::optional<Vec2f> UiTestDriver::ScreenPointAt(const Object& object, Vec2f fraction) {
  UiRoot* root = UiRoot::Find(const_cast<Object&>(object));
  if (!root) return std::nullopt;
  RectF box;
  if (BoxCollider* c = object.GetComponent<BoxCollider>()) {
    box = c->LocalBox();
  } else if (Widget* w = object.GetComponent<Widget>()) {
    box = w->localRect();
  }
  Vec2f local{box.x + box.w * fraction.x, box.y + box.h * fraction.y};
  Vec2f world = UiTree::LocalToUi(const_cast<Object&>(object)).Apply(local);
  return root->scaling().WorldToScreen(world);
}

bool UiTestDriver::Reaches(Vec2f screen, Object& object) {
  UiCamera* camera = UiCamera::Find(object);
  // Climbs from the picked object, so a hit on a child of `object` counts; without a camera or a
  // hit the loop ends at once and the answer is false.
  for (Object* o = camera ? camera->Raycast(screen) : nullptr; o; o = o->parent()) {
    if (o == &object) return true;
  }
  return false;
}

std::optional<Vec2f> UiTestDriver::VisiblePointOf(Object& object) {
  static constexpr int kColumns = 8;
  static constexpr float kRows[] = {0.5f, 0.15f, 0.85f};
  for (float row : kRows) {
    for (int column = 0; column < kColumns; ++column) {
      // Samples the column centres, from 0.0625 for column 0 to 0.9375 for column 7, so the very
      // edges are not tried.
      const float across = (static_cast<float>(column) + 0.5f) / kColumns;
      const std::optional<Vec2f> point = ScreenPointAt(object, {across, row});
      if (point && Reaches(*point, object)) return point;
    }
  }
  return std::nullopt;
}

bool UiTestDriver::PressButton(std::string_view nameOrPath) {
  Object* o = Object::Find(nameOrPath);
  if (!o) return false;
  const std::optional<Vec2f> point = ScreenPointOf(*o);
  if (!point) return false;
  // Asked before the tap, whose frames may move, hide or destroy the object. The tap is sent even
  // when the answer is false.
  const bool reaches = Reaches(*point, *o);
  Tap(*point);
  return reaches;
}

}  // namespace engine::ui
