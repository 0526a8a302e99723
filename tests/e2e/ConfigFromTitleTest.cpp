// The options screen in the whole app, booted against a real game server: from the title to
// "Config", a rename and a picked icon uploaded on leaving with Yes, the second rename that
// day refused with the server's text, the support mail of the options, and the tutorial
// button saving the settings first.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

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
#include "engine/render/Texture.h"
#include "engine/sdk/ActivityClass.h"
#include "engine/ui/UiFrontEnd.h"
#include "engine/ui/UiTestDriver.h"
#include "foundation/storage/Config.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/TemplateCache.h"
#include "gameserver/GameServerProcess.h"
#include "screens/tutorial/TutorialController.h"
#include "server/AppServerData.h"
#include "server/URLDefinition.h"

namespace daifugo {
namespace {

class ConfigFromTitleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = std::make_unique<testing::GameServerProcess>(folder_.path(), testing::kRelaxedLimits);
    const std::filesystem::path data = folder_.path() / "client";
    std::filesystem::create_directories(data);
    engine::DataFolder::SetPath(data);
    engine::Preferences::Reload();
    engine::Resources::SetAssetsFolder(std::string(DAIFUGO_BINARY_DIR) + "/assets");
    root_ = std::make_unique<app::CompositionRoot>();
    URLSettings urls;
    urls.appServerDomain = {server_->base(), server_->base(), server_->base()};
    urls.assetBundleBase = urls.appServerDomain;
    urls.redirectUrl = server_->base() + "/";
    URLDefinition::Configure(urls);
    picture_ = (folder_.path() / "fixture_icon.png").string();
    engine::Texture(48, 48, 0xff40a0e0u).SavePng(picture_);
    engine::sdk::ActivityClass::SetPickedPicture(std::filesystem::path(picture_));
    runner_ = std::make_unique<engine::HeadlessRunner>("Boot");
    http_ = std::make_unique<engine::http::HttpEngineBinding>(runner_->app(),
                                                              engine::http::HttpClient::Instance());
    screen_ = engine::ui::UiFrontEnd::Headless(runner_->app());
    driver_ = std::make_unique<engine::TestDriver>(*runner_);
  }
  void TearDown() override {
    engine::sdk::ActivityClass::Reset();
    driver_.reset();
    screen_.reset();
    http_.reset();
    runner_.reset();
    root_.reset();
  }

  engine::ui::UiTestDriver& ui() { return driver_->extension<engine::ui::UiTestDriver>(); }
  // Frames with a short real pause each, so that the loopback server answers in between.
  bool RunUntil(const std::function<bool()>& done, int frames = 3000) {
    for (int i = 0; i < frames && !done(); ++i) {
      runner_->RunFrames(1);
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return done();
  }
  bool InScene(const char* name) {
    return RunUntil([name] { return engine::SceneManager::activeSceneName() == name; });
  }
  void Settle() {
    RunUntil([] { return false; }, 30);
  }
  bool Press(const std::string& path) {
    const bool pressed = ui().PressButton(path);
    Settle();
    return pressed;
  }
  Dialog* SceneDialog() { return TemplateCache::OfScene()->Get<Dialog>(); }
  void SubmitName(const std::string& name) {
    ASSERT_TRUE(Press("UIRoot/Gui/NameInput"));
    for (std::size_t i = 0; i < 20; ++i) driver_->PressKey("Backspace");
    driver_->TypeText(name);
    driver_->PressKey("Return");
    RunUntil([] { return false; }, 60);
  }

  testing::TempFolder folder_;
  std::unique_ptr<testing::GameServerProcess> server_;
  std::unique_ptr<app::CompositionRoot> root_;
  std::unique_ptr<engine::HeadlessRunner> runner_;
  std::unique_ptr<engine::http::HttpEngineBinding> http_;
  std::unique_ptr<engine::ui::UiFrontEnd> screen_;
  std::unique_ptr<engine::TestDriver> driver_;
  std::string picture_;
};

TEST_F(ConfigFromTitleTest, RenameAndIconFromTheTitleUploadOnceADayMailAndTutorial) {
  ASSERT_TRUE(InScene("Title"));
  // A new account is named on the first-boot form; the device's default name is kept.
  const auto formOk = [] {
    engine::Object* form = engine::Object::Find("InputUserInfo");
    return form ? form->FindChild("ButtonOk") : nullptr;
  };
  ASSERT_TRUE(RunUntil([&] { return formOk() && formOk()->activeInHierarchy(); }));
  ASSERT_TRUE(Press(formOk()->path()));
  ASSERT_TRUE(RunUntil([] { return !engine::Object::Find("InputUserInfo"); }));
  Settle();
  ASSERT_TRUE(Press("UIRoot/Gui/ButtonOption"));
  ASSERT_TRUE(InScene("Config"));
  Settle();

  SubmitName("Sakura");
  EXPECT_EQ(engine::ui::UiTestDriver::ReadLabel("UIRoot/Gui/NameInput"), "Sakura");
  EXPECT_FALSE(SceneDialog()->isOpen());
  ASSERT_TRUE(Press("UIRoot/Gui/UserIcon"));
  ASSERT_TRUE(Press("UIRoot/DialogConfirmIcon/Window/ButtonYes"));
  RunUntil([] { return false; }, 60);
  ASSERT_TRUE(Press("UIRoot/Gui/ButtonBack"));
  ASSERT_TRUE(SceneDialog()->isOpen());
  ASSERT_TRUE(Press("ButtonYes"));
  ASSERT_TRUE(InScene("Title"));
  EXPECT_EQ(AppServerData::instance().userName(), "Sakura");
  EXPECT_EQ(AppServerData::instance().iconStatus(), AppServerData::IconStatus::Pending);

  // Back in the options the same day: the server refuses a second rename.
  Settle();
  ASSERT_TRUE(Press("UIRoot/Gui/ButtonOption"));
  ASSERT_TRUE(InScene("Config"));
  Settle();
  SubmitName("Momiji");
  ASSERT_TRUE(SceneDialog()->isOpen());
  EXPECT_NE(SceneDialog()->messageLabel->text().find("１日１回"), std::string::npos);
  ASSERT_TRUE(Press("ButtonOk"));
  EXPECT_EQ(engine::ui::UiTestDriver::ReadLabel("UIRoot/Gui/NameInput"), "Sakura");

  // The support mail of the options.
  ASSERT_TRUE(Press("UIRoot/Gui/ButtonSupport"));
  ASSERT_FALSE(runner_->openedUrls().empty());
  EXPECT_NE(runner_->openedUrls().back().find("Type%3AOption"), std::string::npos)
      << runner_->openedUrls().back();

  // The tutorial button saves the settings before it asks for the tutorial.
  Config::instance().autoPass = true;
  ASSERT_TRUE(Press("UIRoot/Gui/ButtonTutorial"));
  ASSERT_TRUE(Press("ButtonYes"));
  EXPECT_TRUE(TutorialController::fromSceneConfig);
  const std::string saved = engine::DataFolder::ReadText("Config").value_or("");
  EXPECT_NE(saved.find("<autoPass>true</autoPass>"), std::string::npos);
}

}  // namespace
}  // namespace daifugo
