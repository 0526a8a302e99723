#pragma once
// A headless app with a 640 x 1136 display, a UI root tagged "UIRoot" and the project's art,
// for the views of the game-server client. Snapshot() saves what the screen shows as a PNG in
// the build's "snapshots" folder for a person to look at, and compares a listed screen with
// its committed picture (ScreenGolden.h).

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "ScreenGolden.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/render/Display.h"
#include "engine/render/FontLibrary.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTestDriver.h"
#include "foundation/ui/UiArt.h"

namespace daifugo::testing {

class UiScene {
 public:
  explicit UiScene(int width = 640, int height = 1136) : display(width, height) {
    engine::Logger::SetEcho(false);
    engine::Resources::SetAssetsFolder(std::string(DAIFUGO_BINARY_DIR) + "/assets");
    UiArt::Clear();
    app = std::make_unique<engine::Application>();
    ui = std::make_unique<engine::ui::UiSystem>(*app, display);
    driver = std::make_unique<engine::ui::UiTestDriver>(*ui);
    uiRootObject = engine::Object::Create("UIRoot");
    uiRootObject->SetTag("UIRoot");
    uiRootObject->AddComponent<engine::ui::UiRoot>()->SetScreenSize(width, height);
    uiRootObject->AddComponent<engine::ui::UiCamera>();
    uiRootObject->AddComponent<engine::ui::UiEventSystem>();
  }
  ~UiScene() {
    driver.reset();
    ui.reset();
    app.reset();
    engine::Logger::SetEcho(true);
  }

  // Frames with a short real pause each, so that loopback servers can answer in between.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      app->RunFrames(1);
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
  }

  static bool HasFont() { return engine::FontLibrary::Shared().Get(30) != nullptr; }

  // Saves the current frame (a listed screen is compared with its picture); true when written.
  bool Snapshot(const std::string& name) { return SaveScreen(display.frame(), name); }
  // Distinct colours in the frame (a blank screen has one).
  int Colours() const {
    const engine::Texture& frame = display.frame();
    std::uint32_t first = frame.At(0, 0);
    int distinct = 1;
    for (int y = 0; y < frame.height(); y += 7) {
      for (int x = 0; x < frame.width(); x += 7) {
        if (frame.At(x, y) != first) {
          ++distinct;
          first = frame.At(x, y);
        }
      }
    }
    return distinct;
  }

  engine::HeadlessDisplay display;
  std::unique_ptr<engine::Application> app;
  std::unique_ptr<engine::ui::UiSystem> ui;
  std::unique_ptr<engine::ui::UiTestDriver> driver;
  engine::Object* uiRootObject = nullptr;
};

}  // namespace daifugo::testing
