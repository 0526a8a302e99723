// The whole client in this process against a real game server on loopback: a fresh device
// boots to the title, the title's way into the lesson loads "Tutorial", and a robot plays the
// lesson with real taps until it returns to the title; from the options it returns to the
// options.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "ads/AdSettings.h"
#include "app/CompositionRoot.h"
#include "engine/DataFolder.h"
#include "engine/HeadlessRunner.h"
#include "engine/Preferences.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/http/HttpClient.h"
#include "engine/http/HttpEngineBinding.h"
#include "engine/ui/UiFrontEnd.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTestDriver.h"
#include "gameserver/GameServerProcess.h"
#include "screens/TransitionScene.h"
#include "screens/TutorialRobot.h"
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
    // The options screen is another helper's; a stand-in receives the lesson's return.
    if (!engine::SceneManager::IsRegistered("Config")) {
      engine::SceneManager::Register("Config", [] { engine::Object::Create("ConfigStandIn"); });
    }
    runner = std::make_unique<engine::HeadlessRunner>("Boot");
    http = std::make_unique<engine::http::HttpEngineBinding>(runner->app(),
                                                             engine::http::HttpClient::Instance());
    screen = engine::ui::UiFrontEnd::Headless(runner->app());
    screen->ui().SetRenderEachFrame(false);
    driver = std::make_unique<engine::ui::UiTestDriver>(screen->ui());
  }
  ~TutorialFromTitleTest() override {
    TutorialController::fromSceneConfig = false;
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
  void PlayLessonFrom(bool fromConfig, std::string_view back) {
    ASSERT_TRUE(RunUntilScene("Title", 60)) << engine::SceneManager::activeSceneName();
    // The title's buttons work once its cover has faded out.
    while (TransitionScene::IsActive()) Frames(1);
    Frames(10);
    // What the title's offer and the options' tutorial entry do.
    TutorialController::fromSceneConfig = fromConfig;
    services::Services::Screen().LoadLevel(std::string(TutorialController::kSceneName), false,
                                           false);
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
};

TEST_F(TutorialFromTitleTest, ABootedClientPlaysTheLessonFromTheTitleAndReturnsThere) {
  PlayLessonFrom(false, "Title");
}

TEST_F(TutorialFromTitleTest, FromTheOptionsTheLessonReturnsToTheOptions) {
  PlayLessonFrom(true, "Config");
}

}  // namespace
}  // namespace daifugo
