// A UI root on a headless 640 × 1136 display for widget tests, with helpers to make widgets.
#pragma once

#include <memory>
#include <string>

#include "EngineFixture.h"
#include "engine/render/Display.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTestDriver.h"
#include "engine/ui/Widget.h"

namespace enginetest {

class UiTest : public EngineTest {
 protected:
  UiTest() {
    root = engine::Object::Create("UIRoot");
    uiRoot = root->AddComponent<engine::ui::UiRoot>();
    camera = root->AddComponent<engine::ui::UiCamera>();
    events = root->AddComponent<engine::ui::UiEventSystem>();
  }
  void TearDown() override {
    driver.reset();
    ui.reset();
    EngineTest::TearDown();
  }

  template <class W>
  W* Make(engine::Object* parent, const std::string& name, int w, int h, float x = 0, float y = 0,
          int depth = 0) {
    engine::Object* o = engine::Object::Create(name, parent);
    o->SetLocalPosition({x, y, 0});
    W* widget = o->AddComponent<W>();
    widget->SetSize(w, h);
    widget->SetDepth(depth);
    return widget;
  }
  engine::Object* Hit(engine::Object* o) {
    o->AddComponent<engine::ui::BoxCollider>();
    return o;
  }
  // Screen point (y up) of a UI world point on the 640 × 1136 display.
  static engine::Vec2f Screen(float wx, float wy) { return {wx + 320, wy + 568}; }

  engine::Object* root;
  engine::ui::UiRoot* uiRoot;
  engine::ui::UiCamera* camera;
  engine::ui::UiEventSystem* events;
  engine::HeadlessDisplay display{640, 1136};
  std::unique_ptr<engine::ui::UiSystem> ui = std::make_unique<engine::ui::UiSystem>(*app, display);
  std::unique_ptr<engine::ui::UiTestDriver> driver =
      std::make_unique<engine::ui::UiTestDriver>(*ui);
};

// A widget that draws a solid rectangle of its colour.
class Quad : public engine::ui::Widget {
 public:
  void Draw(engine::ui::UiDrawContext& ctx, const engine::Affine2& m, float alpha) override;
};

}  // namespace enginetest
