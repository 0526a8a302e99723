// The whole client in this process against a real game server on loopback: a fresh device
// boots to the title, and a robot plays the lesson with real taps until it returns. The lesson
// is entered by the first pull of the title's lever (the offer answered Yes, back to the
// title) and by the options' tutorial button (back to the options).
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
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
#include "engine/ui/UiFrontEnd.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTestDriver.h"
#include "foundation/Utility.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/TemplateCache.h"
#include "gameserver/GameServerProcess.h"
#include "screens/TransitionScene.h"
#include "screens/TutorialRobot.h"
#include "screens/config/ConfigController.h"
#include "screens/title/StartButtonTitle.h"
#include "screens/title/TitleController.h"
#include "screens/tutorial/TutorialController.h"
#include "server/URLDefinition.h"
#include "services/Screens.h"
#include "services/Services.h"

namespace daifugo {
namespace {

class TutorialFromTitleTest : public ::testing::Test {
 protected:
  static constexpr int kLessonFrames = 30 * 60 * 30;

  TutorialFromTitleTest() : server(serverFolder.path(), testing::kRelaxedLimits) {
    engine::DataFolder::SetPath(clientFolder.path());
    engine::Preferences::Reload();
    engine::Resources::SetAssetsFolder(std::string(DAIFUGO_BINARY_DIR) + "/assets");
    std::string error;
    kestrel::ad::AdSettings::ConfigureFromCommandLine({"--ad-server", "http://127.0.0.1:1"},
                                                      &error);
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
  ~TutorialFromTitleTest() override {
    TutorialController::fromSceneConfig = false;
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
  bool RunUntilScene(std::string_view scene, double realSeconds) {
    const auto limit =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (engine::SceneManager::activeSceneName() != scene) {
      if (std::chrono::steady_clock::now() >= limit) return false;
      Frames(1);
    }
    return true;
  }
  // The title, its cover gone and its buttons live.
  void ReachTitle() {
    ASSERT_TRUE(RunUntilScene("Title", 60)) << engine::SceneManager::activeSceneName();
    while (TransitionScene::IsActive()) Frames(1);
    Frames(10);
    NameTheNewAccount();
  }
  // A new account is named on the first-boot form; the device's default name is kept.
  void NameTheNewAccount() {
    const auto formOk = []() -> engine::Object* {
      engine::Object* form = engine::Object::Find("InputUserInfo");
      return form ? form->FindChild("ButtonOk") : nullptr;
    };
    for (int i = 0; i < 600 && !(formOk() && formOk()->activeInHierarchy()); ++i) Frames(1);
    ASSERT_NE(formOk(), nullptr);
    ASSERT_TRUE(Press(formOk()->path()));
    for (int i = 0; i < 600 && engine::Object::Find("InputUserInfo"); ++i) Frames(1);
    ASSERT_EQ(engine::Object::Find("InputUserInfo"), nullptr);
    Frames(10);
  }
  bool Press(const std::string& path) {
    const bool pressed = driver->PressButton(path);
    Frames(30);
    return pressed;
  }
  // A finger drags the lever from rest past its end of the track.
  void PullLever() {
    auto* title = Utility::FindWithTag<TitleController>();
    ASSERT_NE(title, nullptr);
    StartButtonTitle* lever = title->startButton.get();
    ASSERT_NE(lever, nullptr);
    const auto at = engine::ui::UiTestDriver::ScreenPointOf(lever->object());
    ASSERT_TRUE(at);
    // The pointer queue counts pixels from the top-left.
    const float height = static_cast<float>(screen->ui().display().height());
    const engine::Vec2 from{at->x, height - at->y};
    pointer->Drag(from, {from.x + 400, from.y}, 10);
    Frames(30);
  }
  // Answers the open question of the scene's dialog with Yes.
  void AnswerYes(std::string_view question) {
    Dialog* dialog = TemplateCache::OfScene()->Get<Dialog>();
    for (int i = 0; i < 120 && !dialog->isOpen(); ++i) Frames(1);
    ASSERT_TRUE(dialog->isOpen());
    EXPECT_EQ(dialog->messageLabel->text(), question);
    ASSERT_TRUE(Press("UIRoot/Dialog/Window/ButtonYes"));
  }
  void PlayLessonBackTo(std::string_view back) {
    ASSERT_TRUE(RunUntilScene(TutorialController::kSceneName, 20))
        << engine::SceneManager::activeSceneName();
    testing::TutorialRobot robot(*driver, [this](int n) { Frames(n); });
    const bool ended = robot.Run(kLessonFrames);
    ASSERT_TRUE(ended) << "the lesson did not end in " << engine::SceneManager::activeSceneName()
                       << ": " << (robot.journal.empty() ? "" : robot.journal.back());
    ASSERT_TRUE(RunUntilScene(back, 10));
    testing::ExpectScriptedLesson(robot);
    EXPECT_EQ(engine::Preferences::GetInt(TutorialController::KEY_WITCHED), 1);
  }

  testing::TempFolder serverFolder;
  testing::TempFolder clientFolder;
  testing::GameServerProcess server;
  std::unique_ptr<app::CompositionRoot> root;
  std::unique_ptr<engine::HeadlessRunner> runner;
  std::unique_ptr<engine::http::HttpEngineBinding> http;
  std::unique_ptr<engine::ui::UiFrontEnd> screen;
  std::unique_ptr<engine::ui::UiTestDriver> driver;
  std::unique_ptr<engine::TestDriver> pointer;
};

TEST_F(TutorialFromTitleTest, TheFirstLeverPullOffersTheLessonAndYesPlaysItBackToTheTitle) {
  ReachTitle();
  ASSERT_FALSE(StartButtonTitle::tutorialOffered());
  PullLever();
  AnswerYes(StartButtonTitle::kTutorialOffer);
  EXPECT_FALSE(TutorialController::fromSceneConfig);
  PlayLessonBackTo("Title");
  EXPECT_TRUE(StartButtonTitle::tutorialOffered());
}

TEST_F(TutorialFromTitleTest, TheOptionsTutorialButtonPlaysTheLessonBackToTheOptions) {
  ReachTitle();
  ASSERT_TRUE(Press("UIRoot/Gui/ButtonOption"));
  ASSERT_TRUE(RunUntilScene("Config", 20));
  while (TransitionScene::IsActive()) Frames(1);
  Frames(10);
  ASSERT_TRUE(Press("UIRoot/Gui/ButtonTutorial"));
  AnswerYes(ConfigController::kTutorialQuestion);
  EXPECT_TRUE(TutorialController::fromSceneConfig);
  PlayLessonBackTo("Config");
}

}  // namespace
}  // namespace daifugo
