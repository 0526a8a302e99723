// A headless app with a 640 × 1136 (or given) display, a UI root tagged "UIRoot", a scene
// controller tagged "GameController" and the project's art, for the shared widgets' tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "LogCapture.h"
#include "engine/Application.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/render/Display.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTestDriver.h"
#include "foundation/ui/UiArt.h"

namespace daifugo::testing {

class UiFixture : public ::testing::Test {
 protected:
  explicit UiFixture(int width = 640, int height = 1136) : display(width, height) {
    engine::Logger::SetEcho(false);
    engine::Resources::SetAssetsFolder(std::string(DAIFUGO_BINARY_DIR) + "/assets");
    UiArt::Clear();
    app = std::make_unique<engine::Application>();
    ui = std::make_unique<engine::ui::UiSystem>(*app, display);
    driver = std::make_unique<engine::ui::UiTestDriver>(*ui);
    uiRootObject = engine::Object::Create("UIRoot");
    uiRootObject->SetTag("UIRoot");
    uiRoot = uiRootObject->AddComponent<engine::ui::UiRoot>();
    uiRootObject->AddComponent<engine::ui::UiCamera>();
    uiRootObject->AddComponent<engine::ui::UiEventSystem>();
    uiRoot->SetScreenSize(width, height);
    controller = engine::Object::Create("Controller");
    controller->SetTag("GameController");
  }
  ~UiFixture() override {
    driver.reset();
    ui.reset();
    app.reset();
    engine::Logger::SetEcho(true);
  }

  void Frames(int n) { app->RunFrames(n); }
  double Now() const { return app->time(); }
  // Frames until the predicate holds, at most maxFrames; the frames it took, or -1.
  template <class P>
  int FramesUntil(P predicate, int maxFrames = 300) {
    for (int i = 1; i <= maxFrames; ++i) {
      app->RunFrame();
      if (predicate()) return i;
    }
    return -1;
  }

  LogCapture log;
  engine::HeadlessDisplay display;
  std::unique_ptr<engine::Application> app;
  std::unique_ptr<engine::ui::UiSystem> ui;
  std::unique_ptr<engine::ui::UiTestDriver> driver;
  engine::Object* uiRootObject = nullptr;
  engine::ui::UiRoot* uiRoot = nullptr;
  engine::Object* controller = nullptr;
};

}  // namespace daifugo::testing
