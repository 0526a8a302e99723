// A headless app on the virtual clock with a 640 × 1136 display, a UI root tagged "UIRoot"
// (camera and event system), a scene controller tagged "GameController" and the project's
// art, for the table views' tests. The general random source is seeded per test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/render/Display.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiSystem.h"
#include "foundation/ui/UiArt.h"

namespace daifugo::testing {

class TableViewFixture : public ::testing::Test {
 protected:
  TableViewFixture() : display(640, 1136) {
    engine::Logger::SetEcho(false);
    engine::Resources::SetAssetsFolder(std::string(DAIFUGO_BINARY_DIR) + "/assets");
    UiArt::Clear();
    engine::Random::Seed(20240601);
    app = std::make_unique<engine::Application>();
    ui = std::make_unique<engine::ui::UiSystem>(*app, display);
    uiRootObject = engine::Object::Create("UIRoot");
    uiRootObject->SetTag("UIRoot");
    uiRoot = uiRootObject->AddComponent<engine::ui::UiRoot>();
    uiRootObject->AddComponent<engine::ui::UiCamera>();
    uiRootObject->AddComponent<engine::ui::UiEventSystem>();
    uiRoot->SetScreenSize(640, 1136);
    controller = engine::Object::Create("Controller");
    controller->SetTag("GameController");
  }
  ~TableViewFixture() override {
    ui.reset();
    app.reset();
    engine::Random::SetSource(nullptr);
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

  engine::HeadlessDisplay display;
  std::unique_ptr<engine::Application> app;
  std::unique_ptr<engine::ui::UiSystem> ui;
  engine::Object* uiRootObject = nullptr;
  engine::ui::UiRoot* uiRoot = nullptr;
  engine::Object* controller = nullptr;
};

}  // namespace daifugo::testing
