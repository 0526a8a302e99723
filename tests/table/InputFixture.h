// A headless table for the hand input's tests: a 640 × 1136 display, a UI root tagged
// "UIRoot" with its camera and gestures, a fresh data folder for the preferences, and an
// online-play stand-in whose in-game and offline flags the test sets.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Application.h"
#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Preferences.h"
#include "engine/Resources.h"
#include "engine/render/Display.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTestDriver.h"
#include "foundation/ui/UiArt.h"
#include "services/OnlinePlay.h"
#include "services/Services.h"

namespace daifugo::testing {

class FakeOnline : public services::OnlinePlay {
 public:
  bool inGame = true;
  bool offline = false;
  bool IsInGame() const override { return inGame; }
  bool IsOfflineMode() const override { return offline; }
};

class InputFixture : public ::testing::Test {
 protected:
  InputFixture() : display(640, 1136) {
    static std::atomic<int> counter{0};
    folder = std::filesystem::temp_directory_path() /
             ("daifugo-table-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    engine::DataFolder::SetPath(folder);
    engine::Preferences::Reload();
    engine::Logger::SetEcho(false);
    engine::Resources::SetAssetsFolder(std::string(DAIFUGO_BINARY_DIR) + "/assets");
    UiArt::Clear();
    services::Services::Install(&online);
    app = std::make_unique<engine::Application>();
    ui = std::make_unique<engine::ui::UiSystem>(*app, display);
    driver = std::make_unique<engine::ui::UiTestDriver>(*ui);
    uiRootObject = engine::Object::Create("UIRoot");
    uiRootObject->SetTag("UIRoot");
    uiRoot = uiRootObject->AddComponent<engine::ui::UiRoot>();
    uiRootObject->AddComponent<engine::ui::UiCamera>();
    gestures = uiRootObject->AddComponent<engine::ui::UiEventSystem>();
    uiRoot->SetScreenSize(640, 1136);
  }
  ~InputFixture() override {
    driver.reset();
    ui.reset();
    app.reset();
    services::Services::UninstallAll();
    engine::Logger::SetEcho(true);
    engine::Preferences::Reload();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }

  void Frames(int n) { app->RunFrames(n); }
  // Frames for about that many seconds of game time (30 frames a second).
  void Seconds(double s) { app->RunFrames(static_cast<int>(s * 30 + 0.5)); }
  double Now() const { return app->time(); }

  std::filesystem::path folder;
  FakeOnline online;
  engine::HeadlessDisplay display;
  std::unique_ptr<engine::Application> app;
  std::unique_ptr<engine::ui::UiSystem> ui;
  std::unique_ptr<engine::ui::UiTestDriver> driver;
  engine::Object* uiRootObject = nullptr;
  engine::ui::UiRoot* uiRoot = nullptr;
  engine::ui::UiEventSystem* gestures = nullptr;
};

}  // namespace daifugo::testing
