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
  UiRoot* root = UiRoot::Find(const_cast<Object&>(object));
  if (!root) return std::nullopt;
  RectF box;
  if (BoxCollider* c = object.GetComponent<BoxCollider>()) {
    box = c->LocalBox();
  } else if (Widget* w = object.GetComponent<Widget>()) {
    box = w->localRect();
  }
  Vec2f local{box.x + box.w / 2, box.y + box.h / 2};
  Vec2f world = UiTree::LocalToUi(const_cast<Object&>(object)).Apply(local);
  return root->scaling().WorldToScreen(world);
}

bool UiTestDriver::PressButton(std::string_view nameOrPath) {
  Object* o = Object::Find(nameOrPath);
  if (!o) return false;
  auto point = ScreenPointOf(*o);
  UiCamera* camera = UiCamera::Find(*o);
  if (!point || !camera) return false;
  bool reaches = camera->Raycast(*point) == o;
  Tap(*point);
  return reaches;
}

}  // namespace engine::ui
