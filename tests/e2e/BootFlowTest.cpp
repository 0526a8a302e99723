// The boot run in this process against the local servers and driven through its screens: the
// help dialog of unfinished boots with its help page and support mail, the microphone check
// that switches voice chat off, and the title's rewarded-video button through the ad server.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "ScreenGolden.h"
#include "ads/AdSettings.h"
#include "ads/ButtonAdMovie.h"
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
#include "engine/ui/Label.h"
#include "engine/ui/UiFrontEnd.h"
#include "engine/ui/UiTestDriver.h"
#include "foundation/Utility.h"
#include "foundation/storage/Config.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/TemplateCache.h"
#include "gameserver/GameServerProcess.h"
#include "screens/boot/BootController.h"
#include "screens/title/TitleController.h"
#include "server/Life.h"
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
  static bool Shown(const std::string& path) {
    engine::Object* o = engine::Object::Find(path);
    return o != nullptr && o->activeInHierarchy();
  }
  // The title with its start-up ended: the new account named on the first-boot form.
  void ReachWorkingTitle() {
    const auto formOk = []() -> engine::Object* {
      engine::Object* form = engine::Object::Find("InputUserInfo");
      return form ? form->FindChild("ButtonOk") : nullptr;
    };
    ASSERT_TRUE(RunUntil([formOk] { return formOk() && formOk()->activeInHierarchy(); }));
    runner_->RunFrames(30);
    ASSERT_TRUE(ui_->PressButton(formOk()->path()));
    ASSERT_TRUE(RunUntil([] {
      auto* title = Utility::FindWithTag<TitleController>();
      return title != nullptr && title->initlized;
    }));
    runner_->RunFrames(30);
  }
  // The title's message box once it opens with the text.
  Dialog* WaitForMessage(std::string_view text) {
    Dialog* dialog = TemplateCache::OfScene()->Get<Dialog>();
    const bool shown = RunUntil([dialog, text] {
      return dialog->isOpen() && dialog->messageLabel && dialog->messageLabel->text() == text;
    });
    runner_->RunFrames(30);
    return shown ? dialog : nullptr;
  }
  // The title's picture, its banner drawn.
  void Snapshot(const std::string& name) {
    screen_->ui().Render();
    const engine::Texture& shot = screen_->display().frame();
    EXPECT_TRUE(daifugo::testing::SaveScreen(shot, name));
  }

  enginetest::TempFolder serverFolder_{"e2e-bootflow-gs"};
  enginetest::TempFolder data_{"e2e-bootflow"};
  // Friend ids from a seed: the title's friend card is the same on every run.
  e2e::LocalServers servers_{serverFolder_.path(), {}, daifugo::testing::kFixedFriendIds};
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

// The ad server hands out a movie network: the button asks, the stand-in plays the movie to
// its end, and the completed movie gives one heart.
TEST_F(BootFlowTest, TheTitlesMovieButtonAsksPlaysTheMovieAndGivesAHeart) {
  Start();
  ReachWorkingTitle();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Shown("UIRoot/Gui/ButtonMovie"));
  Snapshot("title_movie_button.png");
  const int hearts = Life::instance().num;
  ASSERT_TRUE(ui_->PressButton("UIRoot/Gui/ButtonMovie"));
  Dialog* ask = WaitForMessage(ButtonAdMovie::kAsk);
  ASSERT_NE(ask, nullptr);
  Snapshot("title_movie_ask.png");
  ASSERT_TRUE(ui_->PressButton(ask->buttonYes->path()));
  // The stand-in plays the movie until its reward is earned; the user closes it.
  const auto countdown = [] {
    engine::Object* ad = engine::Object::Find("FullScreenAd");
    engine::Object* label = ad ? ad->FindChild("Countdown") : nullptr;
    auto* text = label ? label->GetComponent<engine::ui::Label>() : nullptr;
    return text ? text->text() : std::string();
  };
  ASSERT_TRUE(RunUntil([countdown] { return countdown() == "Reward earned"; }));
  ASSERT_TRUE(ui_->PressButton(engine::Object::Find("FullScreenAd")->FindChild("Close")->path()));
  Dialog* got = WaitForMessage(ButtonAdMovie::kGot);
  ASSERT_NE(got, nullptr) << ask->messageLabel->text();
  EXPECT_EQ(Life::instance().num, hearts + 1);
  Snapshot("title_movie_heart.png");
}

}  // namespace
