// The "Config" scene on its own: its rows and tips, the help window of a row, an open
// drop-down, and the buttons that leave (back without profile changes, the tutorial) or
// open the browser and the support mail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TitleAccount.h"
#include "engine/Device.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/sdk/PermissionClass.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextureWidget.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiTestDriver.h"
#include "foundation/HelpTexts.h"
#include "foundation/platform/UtilityPlugin.h"
#include "foundation/storage/Config.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/FoundationTemplates.h"
#include "foundation/ui/TemplateCache.h"
#include "foundation/ui/UiArt.h"
#include "screens/AppVersion.h"
#include "screens/config/ButtonConfigOpenHelp.h"
#include "screens/config/ConfigController.h"
#include "screens/config/ConfigFieldPopup.h"
#include "screens/rules/RuleFieldDropdown.h"
#include "screens/rules/WindowRuleHelp.h"
#include "screens/title/DialogNews.h"
#include "screens/tutorial/TutorialController.h"
#include "server/AppServerData.h"
#include "server/CannedAnswer.h"
#include "server/DataFolderScope.h"
#include "server/URLDefinition.h"
#include "server/UiScene.h"
#include "services/AbsentScreens.h"
#include "services/ScopedService.h"
#include "services/Screens.h"
#include "services/Services.h"

namespace daifugo {
namespace {

// Opens the option scene with a signed-in account and works its rows, help window, drop-downs and
// buttons by object path through the UI driver. What a button sets off is caught at the edge of
// the app: the recorder here notes scene loads and support mails, a URL opener collects pages in
// urls_, and saved settings are read from the Config file in the test's folder. The recorder loads
// nothing, so the option scene stays up and can be inspected after a button has left it.
struct RecordingScreens : services::AbsentScreens {
  void LoadLevel(const std::string& next, bool, bool) override { loaded.push_back(next); }
  void MailToSupport(const std::string& type) override { mails.push_back(type); }
  std::vector<std::string> loaded;
  std::vector<std::string> mails;
};

// Services, templates and the signed-in account are put in place before the scene is loaded, so
// its objects find them when they start. The settings record, services, permissions and URL opener
// belong to the whole process, so TearDown puts them back for the next test.
class ConfigSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Config::instance() = Config();
    // A static flag that the tutorial test leaves set; without this line its check could pass on a
    // value from an earlier test.
    TutorialController::fromSceneConfig = false;
    services::Services::Install(&screens_);
    engine::Device::SetUrlOpener([this](std::string_view url) {
      urls_.emplace_back(url);
      return true;
    });
    FoundationTemplates::EnsureRegistered();
    testing::SignInForTitle("ゲスト");
    engine::SceneManager::Register(std::string(ConfigController::kSceneName),
                                   ConfigController::BuildScene);
    engine::SceneManager::LoadScene(std::string(ConfigController::kSceneName));
    // Lets the objects of the new scene start before the tests use the controller.
    scene_.Frames(3);
    controller_ = engine::Object::Find("ConfigController")->GetComponent<ConfigController>();
  }
  void TearDown() override {
    engine::sdk::PermissionClass::Reset();
    // The opener captured this fixture, so it must be gone before the fixture is destroyed.
    engine::Device::SetUrlOpener(nullptr);
    services::Services::UninstallAll();
    Config::instance() = Config();
  }
  // Runs one frame after the press, so a test can check its direct effect at once; windows that
  // open or close over time need further frames from the caller. The result tells whether the
  // press worked, also when the frame has already run.
  bool Press(const std::string& path) {
    const bool pressed = scene_.driver->PressButton(path);
    scene_.Frames(1);
    return pressed;
  }
  Dialog* SceneDialog() { return TemplateCache::OfScene()->Get<Dialog>(); }

  testing::DataFolderScope folder_;
  testing::UiScene scene_;
  RecordingScreens screens_;
  std::vector<std::string> urls_;
  ConfigController* controller_ = nullptr;
};

// The own picture depends on what the icon cache holds from earlier tests: the default one is
// drawn in the pictures.
void DrawDefaultOwnIcon() {
  if (engine::Object* icon = engine::Object::Find("UIRoot/Gui/UserIcon")) {
    for (auto* picture : icon->GetComponentsInChildren<engine::ui::TextureWidget>(true))
      picture->SetTexture(UiArt::Icon("icon_default"));
  }
}

// On a tall screen the scene keeps its width and gains height, which the header and footer
// fill; the scene's title sprite is the options one.
TEST(ConfigSceneTallTest, ATallScreenGrowsTheRootAndFillsTheExtraHeight) {
  // Stands apart from the fixture because the screen size is fixed when the UiScene is made. It
  // therefore does its own setup, and has to put the settings record back itself at the end.
  testing::DataFolderScope folder;
  testing::UiScene scene(640, 1280);
  Config::instance() = Config();
  testing::SignInForTitle("ゲスト");
  RecordingScreens screens;
  // Declared after the recorder, so it is destroyed first and the installed service does not
  // outlive the object it refers to.
  const services::ScopedService<services::Screens> installed(screens);
  FoundationTemplates::EnsureRegistered();
  engine::SceneManager::Register(std::string(ConfigController::kSceneName),
                                 ConfigController::BuildScene);
  engine::SceneManager::LoadScene(std::string(ConfigController::kSceneName));
  scene.Frames(3);
  engine::Object* root = engine::Object::Find("UIRoot");
  ASSERT_NE(root, nullptr);
  // The root takes the full 1280 of the screen's height, so the scene gains room instead of being
  // stretched.
  EXPECT_EQ(root->GetComponent<engine::ui::UiRoot>()->manualHeight, 1280);
  EXPECT_NE(engine::Object::Find("UIRoot/HeaderAndFooterRoot/HeaderAndFooter"), nullptr);
  engine::Object* title = engine::Object::Find("UIRoot/Gui/SceneTitle");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->GetComponent<engine::ui::Sprite>()->spriteName(), "subtitle_option");
  DrawDefaultOwnIcon();
  scene.Frames(1);
  EXPECT_TRUE(scene.Snapshot("config_scene_tall.png"));
  Config::instance() = Config();
}

TEST_F(ConfigSceneTest, ShowsTheProfileRowsAndTips) {
  ASSERT_TRUE(controller_->initialized());
  EXPECT_EQ(engine::ui::UiTestDriver::ReadLabel("UIRoot/Gui/Tips"),
            std::string(ConfigController::kTips));
  EXPECT_EQ(engine::ui::UiTestDriver::ReadLabel("UIRoot/Gui/Rows/Row_sound/Title/Text"),
            "サウンド");
  // A new settings record shows this caption for the chat row, which makes it a check of the
  // default value as well as of the text.
  EXPECT_EQ(
      engine::ui::UiTestDriver::ReadLabel("UIRoot/Gui/Rows/Row_chat2/PopupList/ButtonOpen/Text"),
      "フレンドのみ");
  DrawDefaultOwnIcon();
  scene_.Frames(1);
  EXPECT_TRUE(scene_.Snapshot("config_scene.png"));
}

TEST_F(ConfigSceneTest, ARowTitleOpensItsHelpAndADropDownOpensOverTheRows) {
  // The title button carries two things for the help window: paramName, the setting's field name,
  // under which the help text is looked up, and spriteName, which is shown as the window's title.
  // Both are checked here, and again below in the opened window.
  auto* button = engine::Object::Find("UIRoot/Gui/Rows/Row_tefudaOpen/Title")
                     ->GetComponent<ButtonConfigOpenHelp>();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->paramName, "tefudaOpen");
  EXPECT_EQ(button->spriteName, "手札公開");
  ASSERT_TRUE(Press("UIRoot/Gui/Rows/Row_tefudaOpen/Title"));
  auto* help = engine::Object::Find("UIRoot/WindowRuleHelp");
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->GetComponent<WindowRuleHelp>()->mesasge(),
            HelpTexts::BuiltIn().GetText("tefudaOpen"));
  EXPECT_EQ(help->GetComponent<WindowRuleHelp>()->titleText(), "手札公開");
  scene_.Frames(10);
  DrawDefaultOwnIcon();
  scene_.Frames(1);
  EXPECT_TRUE(scene_.Snapshot("config_help.png"));
  ASSERT_TRUE(Press("UIRoot/WindowRuleHelp/ButtonClose"));
  scene_.Frames(1);
  // Closing removes the window from the scene, so its path finds nothing; the frame before gives
  // the removal time to happen.
  EXPECT_EQ(engine::Object::Find("UIRoot/WindowRuleHelp"), nullptr);

  // A choice in the voice-chat row passes the microphone check. With the permission already
  // granted the value applies at once; otherwise the check would refuse it at first and ask.
  engine::sdk::PermissionClass::SetMicrophonePresent(true);
  engine::sdk::PermissionClass::SetGrantedAtStart(engine::sdk::PermissionClass::kMicrophone, true);
  ASSERT_TRUE(Press("UIRoot/Gui/Rows/Row_voiceChat/PopupList/ButtonOpen"));
  // The list needs some frames to open before it can be pictured and its entries pressed.
  scene_.Frames(20);
  auto* list = engine::Object::Find("UIRoot/Gui/Rows/Row_voiceChat/PopupList/DropdownList");
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->GetComponent<RuleFieldDropdown>()->isOpen());
  DrawDefaultOwnIcon();
  scene_.Frames(1);
  EXPECT_TRUE(scene_.Snapshot("config_dropdown.png"));
  ASSERT_TRUE(Press("UIRoot/Gui/Rows/Row_voiceChat/PopupList/DropdownList/Grid/Item2"));
  scene_.Frames(20);
  // Read from the record and not from the caption, so it proves that the choice was stored.
  EXPECT_EQ(Config::instance().voiceChat, Config::EnumVoiceChat::Mute);
}

TEST_F(ConfigSceneTest, BackWithoutProfileChangesSavesAsksNothingAndGoesToTheTitle) {
  // No game server here: push off and unregistered agree, so leaving sends nothing.
  Config::instance().pushNotification = false;
  // Starts from false so that the press on On is a real change and the true in the file can come
  // from nowhere else.
  Config::instance().autoPass = false;
  ASSERT_TRUE(Press("UIRoot/Gui/Rows/Row_autoPass/On"));
  ASSERT_TRUE(Press("UIRoot/Gui/ButtonBack"));
  EXPECT_FALSE(SceneDialog()->isOpen());
  // Leaving takes some frames, so the test waits for the recorder, for 60 frames at most.
  for (int i = 0; i < 60 && screens_.loaded.empty(); ++i) scene_.Frames(1);
  EXPECT_EQ(screens_.loaded, (std::vector<std::string>{"Title"}));
  // Puts the record in memory back to its defaults, where autoPass is false. The true found in the
  // file below is therefore what leaving saved.
  Config::instance() = Config();
  EXPECT_FALSE(Config::instance().autoPass);
  // What the file holds now.
  EXPECT_NE(folder_.ReadText("Config").find("<autoPass>true</autoPass>"), std::string::npos);
}

TEST_F(ConfigSceneTest, TheTutorialButtonSavesAndLoadsTheTutorialFromConfig) {
  // Set straight in the record, without a row: the tutorial button has to save the record as it
  // stands, whichever way a value got there.
  Config::instance().tefudaOpen = false;
  ASSERT_TRUE(Press("UIRoot/Gui/ButtonTutorial"));
  ASSERT_TRUE(SceneDialog()->isOpen());
  EXPECT_EQ(SceneDialog()->messageLabel->text(), std::string(ConfigController::kTutorialQuestion));
  SceneDialog()->OnButtonYes();
  scene_.Frames(20);
  // The flag tells the tutorial that it was started from the options. It is set along with the
  // request to load the scene, which the recorder catches.
  EXPECT_TRUE(TutorialController::fromSceneConfig);
  EXPECT_EQ(screens_.loaded, (std::vector<std::string>{"Tutorial"}));
  EXPECT_NE(folder_.ReadText("Config").find("<tefudaOpen>false</tefudaOpen>"), std::string::npos);
}

TEST_F(ConfigSceneTest, TheNewsButtonOpensTheSceneNewsDialogWithTheAccountsNews) {
  // Builds a whole status answer, with the user and game blocks, the limit and the news, so it
  // goes through the same ParseResponse as a server's answer. The news text is the one part that
  // varies.
  auto newsAnswer = [](const std::string& news) {
    MessagePackData answer;
    answer.Set("user",
               testing::TextBlock({{"user_id", "42"}, {"user_code", "c"}, {"friend_id", "1"}}));
    answer.Set("game", testing::TextBlock({{"nickname", "たろう"}, {"inherit_code", ""}}));
    answer.Set("ccu_limit", "1");
    answer.Set("news", news);
    return answer;
  };
  struct Case {
    std::string news;
    std::string shown;
  };
  // An empty news text is replaced by the "no news" message; any other text is shown as it came,
  // line break included.
  const Case cases[] = {
      {"", std::string(DialogNews::kNoNews)},
      {"年末年始のお知らせ\n12月31日は休業します。", "年末年始のお知らせ\n12月31日は休業します。"},
  };
  for (const Case& c : cases) {
    // Parsed before the press, since the dialog shows the news the account holds when it is
    // opened. The second round also proves that a reused dialog takes the new text.
    AppServerData::instance().ParseResponse(newsAnswer(c.news));
    ASSERT_TRUE(Press("UIRoot/Gui/ButtonNews"));
    scene_.Frames(20);
    auto* news = TemplateCache::OfScene()->Get<DialogNews>(DialogNews::kTemplate);
    ASSERT_NE(news, nullptr);
    EXPECT_TRUE(news->inOpend);
    EXPECT_EQ(news->newsLabel->text(), c.shown);
    if (!c.news.empty()) {
      EXPECT_TRUE(scene_.Snapshot("config_news.png"));
    }
    ASSERT_TRUE(Press("UIRoot/DialogNews/Window/ButtonClose"));
    // Closing runs over several frames, and the dialog must be closed before the next round can
    // open it again.
    scene_.Frames(30);
    EXPECT_FALSE(news->inOpend);
  }
  // One instance for the scene: the second press reused the first dialog.
  int dialogs = 0;
  for (engine::Object* child : engine::Object::Find("UIRoot")->children())
    if (child->GetComponent<DialogNews>() != nullptr) ++dialogs;
  EXPECT_EQ(dialogs, 1);
  // The account data outlives the test, so the news set here must not reach the next one.
  AppServerData::instance().Clear();
}

TEST_F(ConfigSceneTest, HelpFaqAndSupportOpenTheirPages) {
  ASSERT_TRUE(Press("UIRoot/Gui/ButtonHelp"));
  ASSERT_TRUE(Press("UIRoot/Gui/ButtonFAQ"));
  ASSERT_TRUE(Press("UIRoot/Gui/ButtonSupport"));
  // Three presses give two pages, because support goes through the mail call of the recorder. This
  // is an ASSERT because the lines below index the list and must not run on a shorter one.
  ASSERT_EQ(urls_.size(), 2u);
  // The end of the address alone is compared, so the test does not depend on which server the app
  // is set to.
  EXPECT_TRUE(urls_[0].ends_with("/help.html"));
  EXPECT_TRUE(urls_[1].ends_with("/index.php/view_help"));
  EXPECT_EQ(screens_.mails, (std::vector<std::string>{"Option"}));
}

}  // namespace
}  // namespace daifugo

namespace daifugo {
namespace {

TEST_F(ConfigSceneTest, TheScreenShowsTheAppVersion) {
  const std::string version = UtilityPlugin::GetAppVersion();
  // Checked first, because an empty version would equal an empty label and the comparison below
  // would prove nothing.
  ASSERT_FALSE(version.empty());
  EXPECT_EQ(engine::ui::UiTestDriver::ReadLabel("UIRoot/Gui/Version"), version);
  // A version of 1.2.3, for example, gives "Ver(1.2.3) (QRT20)" with the server's domain on the
  // next line.
  EXPECT_EQ(AppVersion::DebugText(),
            "Ver(" + version + ") (QRT20)\n" + URLDefinition::APP_SETVER_DOMAIN());
}

}  // namespace
}  // namespace daifugo
