// The boot run in this process against the local servers and driven through its screens: the
// help dialog of unfinished boots with its help page and support mail, and the microphone
// check that switches voice chat off.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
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
#include "engine/TempFolder.h"
#include "engine/TestDriver.h"
#include "engine/http/HttpClient.h"
#include "engine/http/HttpEngineBinding.h"
#include "engine/sdk/PermissionClass.h"
#include "engine/ui/UiFrontEnd.h"
#include "engine/ui/UiTestDriver.h"
#include "foundation/storage/Config.h"
#include "screens/boot/BootController.h"
#include "server/URLDefinition.h"
#include "support/InProcessClient.h"
#include "support/LocalServers.h"

namespace {

using namespace daifugo;

class BootFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(servers_.ok()) << servers_.error();
    e2e::PointInProcessClientAt(data_.path(), servers_.gameServerBase(), servers_.adServerBase());
  }
  void TearDown() override { engine::sdk::PermissionClass::Reset(); }

  // The app from its first scene, with a headless screen and a finger.
  void Start() {
    root_ = std::make_unique<app::CompositionRoot>();
    runner_ = std::make_unique<engine::HeadlessRunner>("Boot");
    http_ = std::make_unique<engine::http::HttpEngineBinding>(runner_->app(),
                                                              engine::http::HttpClient::Instance());
    screen_ = engine::ui::UiFrontEnd::Headless(runner_->app());
    driver_ = std::make_unique<engine::TestDriver>(*runner_);
    ui_ = &driver_->extension<engine::ui::UiTestDriver>();
  }
  bool RunUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 3000 && !done(); ++i) {
      runner_->RunFrames(1);
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return done();
  }
  bool OnTitle() { return engine::SceneManager::activeSceneName() == "Title"; }

  enginetest::TempFolder serverFolder_{"e2e-bootflow-gs"};
  enginetest::TempFolder data_{"e2e-bootflow"};
  e2e::LocalServers servers_{serverFolder_.path()};
  std::unique_ptr<app::CompositionRoot> root_;
  std::unique_ptr<engine::HeadlessRunner> runner_;
  std::unique_ptr<engine::http::HttpEngineBinding> http_;
  std::unique_ptr<engine::ui::UiFrontEnd> screen_;
  std::unique_ptr<engine::TestDriver> driver_;
  engine::ui::UiTestDriver* ui_ = nullptr;
};

TEST_F(BootFlowTest, TheThirdUnfinishedBootWaitsForTheHelpDialog) {
  BootController::SetBootCnt(2);
  Start();
  ASSERT_TRUE(RunUntil([] { return engine::Object::Find("UIRoot/Gui/DialogBootError"); }));
  runner_->RunFrames(10);
  EXPECT_FALSE(OnTitle());
  ASSERT_TRUE(ui_->PressButton("UIRoot/Gui/DialogBootError/ButtonHelp"));
  ASSERT_TRUE(ui_->PressButton("UIRoot/Gui/DialogBootError/ButtonSupport"));
  ASSERT_EQ(runner_->openedUrls().size(), 2u);
  EXPECT_EQ(runner_->openedUrls()[0], servers_.gameServerBase() + "/help.html#97");
  EXPECT_TRUE(runner_->openedUrls()[1].starts_with("mailto:")) << runner_->openedUrls()[1];
  EXPECT_NE(runner_->openedUrls()[1].find("Type%3ABoot"), std::string::npos);
  runner_->RunFrames(60);
  EXPECT_FALSE(OnTitle());  // still waiting for the dialog
  ASSERT_TRUE(ui_->PressButton("UIRoot/Gui/DialogBootError/ButtonClose"));
  EXPECT_TRUE(RunUntil([this] { return OnTitle(); }));
  EXPECT_EQ(BootController::bootCnt(), 3);
}

TEST_F(BootFlowTest, VoiceChatWithoutAMicrophoneGrantIsSwitchedOffAtBoot) {
  engine::sdk::PermissionClass::SetRuntimePermissions(true);
  engine::sdk::PermissionClass::SetMicrophonePresent(true);
  engine::sdk::PermissionClass::SetGrantedAtStart(engine::sdk::PermissionClass::kMicrophone, false);
  Config::instance().voiceChat = Config::EnumVoiceChat::Mute;
  Config::Save();
  Start();
  ASSERT_TRUE(RunUntil([this] { return OnTitle(); }));
  EXPECT_EQ(Config::instance().voiceChat, Config::EnumVoiceChat::OFF);
}

}  // namespace
