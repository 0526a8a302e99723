// The whole client in this process against a real game server on loopback, from a fresh
// device's boot: the composition root, a headless screen, taps through the real input path
// (UiTestDriver) and a finger for drags (TestDriver). Helpers bring the client to the title
// (naming the new account on the first-boot form), pull the title's lever and answer the
// scene's dialog.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "ads/AdSettings.h"
#include "app/CompositionRoot.h"
#include "engine/DataFolder.h"
#include "engine/HeadlessRunner.h"
#include "engine/Object.h"
#include "engine/Preferences.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/TestDriver.h"
#include "engine/http/HttpClient.h"
#include "engine/http/HttpEngineBinding.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiFrontEnd.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTestDriver.h"
#include "foundation/Utility.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/TemplateCache.h"
#include "gameserver/GameServerProcess.h"
#include "screens/TransitionScene.h"
#include "screens/title/StartButtonTitle.h"
#include "screens/title/TitleController.h"
#include "server/URLDefinition.h"

namespace daifugo::testing {

class TitleClientFixture : public ::testing::Test {
 protected:
  TitleClientFixture() : server(serverFolder.path(), kRelaxedLimits) {
    engine::DataFolder::SetPath(clientFolder.path());
    engine::Preferences::Reload();
    engine::Resources::SetAssetsFolder(std::string(DAIFUGO_BINARY_DIR) + "/assets");
    std::string error;
    kestrel::ad::AdSettings::Configure("http://127.0.0.1:1", "", &error);
    root = std::make_unique<app::CompositionRoot>();
    URLSettings urls;
    urls.appServerDomain = {server.base(), server.base(), server.base()};
    urls.assetBundleBase = {server.base(), server.base(), server.base()};
    urls.redirectUrl = server.base() + "/";
    URLDefinition::Configure(urls);
    runner = std::make_unique<engine::HeadlessRunner>("Boot");
    http = std::make_unique<engine::http::HttpEngineBinding>(runner->app(),
                                                             engine::http::HttpClient::Instance());
    screen = engine::ui::UiFrontEnd::Headless(runner->app());
    screen->ui().SetRenderEachFrame(false);
    driver = std::make_unique<engine::ui::UiTestDriver>(screen->ui());
    pointer = std::make_unique<engine::TestDriver>(*runner);
  }
  ~TitleClientFixture() override {
    pointer.reset();
    driver.reset();
    screen.reset();
    http.reset();
    runner.reset();
    root.reset();
    engine::Preferences::Reload();
  }

  // Frames with a short real pause each, so that the server answers in between.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      runner->RunFrames(1);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
  bool RunUntil(const std::function<bool()>& done, double realSeconds) {
    const auto limit =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() >= limit) return false;
      Frames(1);
    }
    return true;
  }
  // The scene is active and its cover has faded out.
  bool RunUntilScene(std::string_view scene, double realSeconds) {
    const bool reached =
        RunUntil([scene] { return engine::SceneManager::activeSceneName() == scene; }, realSeconds);
    while (TransitionScene::IsActive()) Frames(1);
    Frames(10);
    return reached;
  }
  static bool Shown(const std::string& path) {
    engine::Object* o = engine::Object::Find(path);
    return o != nullptr && o->activeInHierarchy();
  }
  // A tap at the object would reach it (no cover, dialog or fade over it).
  static bool Reachable(const std::string& path) { return Reachable(engine::Object::Find(path)); }
  static bool Reachable(engine::Object* o) {
    if (o == nullptr || !o->activeInHierarchy()) return false;
    const auto at = engine::ui::UiTestDriver::ScreenPointOf(*o);
    engine::ui::UiCamera* camera = engine::ui::UiCamera::Find(*o);
    return at && camera != nullptr && camera->Raycast(*at) == o;
  }
  bool Press(const std::string& path) {
    const bool pressed = driver->PressButton(path);
    Frames(30);
    return pressed;
  }
  bool PressOnceReachable(const std::string& path, double realSeconds = 10) {
    return RunUntil([path] { return Reachable(path); }, realSeconds) && Press(path);
  }

  // The title, its cover gone, the new account named and the buttons live.
  void ReachTitle() {
    ASSERT_TRUE(RunUntilScene("Title", 60)) << engine::SceneManager::activeSceneName();
    NameTheNewAccount();
  }
  // A new account is named on the first-boot form; the device's default name is kept.
  void NameTheNewAccount() {
    const auto formOk = []() -> engine::Object* {
      engine::Object* form = engine::Object::Find("InputUserInfo");
      return form ? form->FindChild("ButtonOk") : nullptr;
    };
    ASSERT_TRUE(RunUntil([formOk] { return Reachable(formOk()); }, 20));
    ASSERT_TRUE(Press(formOk()->path()));
    ASSERT_TRUE(RunUntil([] { return engine::Object::Find("InputUserInfo") == nullptr; }, 20));
    Frames(10);
  }
  // A finger drags the lever from rest past its end of the track.
  void PullLever() {
    auto* title = Utility::FindWithTag<TitleController>();
    ASSERT_NE(title, nullptr);
    StartButtonTitle* lever = title->startButton.get();
    ASSERT_NE(lever, nullptr);
    ASSERT_TRUE(RunUntil([lever] { return Reachable(&lever->object()); }, 10));
    const auto at = engine::ui::UiTestDriver::ScreenPointOf(lever->object());
    ASSERT_TRUE(at);
    // The pointer queue counts pixels from the top-left.
    const float height = static_cast<float>(screen->ui().display().height());
    const engine::Vec2 from{at->x, height - at->y};
    pointer->Drag(from, {from.x + 400, from.y}, 10);
    Frames(30);
  }
  // Taps a button of the scene's dialog once it is open, checking its question.
  void AnswerDialog(std::string_view question, const std::string& button) {
    Dialog* dialog = TemplateCache::OfScene()->Get<Dialog>();
    ASSERT_TRUE(RunUntil([dialog] { return dialog->isOpen(); }, 5));
    EXPECT_EQ(dialog->messageLabel->text(), question);
    engine::Object* part = dialog->object().FindChild("Window/" + button);
    ASSERT_NE(part, nullptr);
    ASSERT_TRUE(RunUntil([part] { return Reachable(part); }, 5));
    ASSERT_TRUE(Press(part->path()));
  }

  TempFolder serverFolder;
  TempFolder clientFolder;
  GameServerProcess server;
  std::unique_ptr<app::CompositionRoot> root;
  std::unique_ptr<engine::HeadlessRunner> runner;
  std::unique_ptr<engine::http::HttpEngineBinding> http;
  std::unique_ptr<engine::ui::UiFrontEnd> screen;
  std::unique_ptr<engine::ui::UiTestDriver> driver;
  std::unique_ptr<engine::TestDriver> pointer;
};

}  // namespace daifugo::testing
