// The profile of the "Config" scene against the local game server: a rename and a picked
// icon, each allowed by the server first, uploaded on leaving after the once-a-day question;
// a second change that day refused with the server's text; a declined question uploading
// nothing; a reset followed by a new picture uploading the picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/DataFolder.h"
#include "engine/Object.h"
#include "engine/Preferences.h"
#include "engine/SceneManager.h"
#include "engine/http/HttpClient.h"
#include "engine/http/HttpEngineBinding.h"
#include "engine/render/Texture.h"
#include "engine/sdk/ActivityClass.h"
#include "engine/ui/InputField.h"
#include "foundation/storage/Config.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/DialogConnecting.h"
#include "foundation/ui/FoundationTemplates.h"
#include "foundation/ui/TemplateCache.h"
#include "gameserver/GameServerProcess.h"
#include "screens/config/ConfigController.h"
#include "screens/config/DialogConfirmIcon.h"
#include "screens/config/UserIconInput.h"
#include "screens/config/UserNameInput.h"
#include "server/AppServerData.h"
#include "server/ClientReset.h"
#include "server/ConnectorExecStatus.h"
#include "server/ConnectorGetStatus.h"
#include "server/GameServerService.h"
#include "server/IconCache.h"
#include "server/UiScene.h"
#include "services/AbsentScreens.h"
#include "services/Screens.h"
#include "services/Services.h"

namespace daifugo {
namespace {

using Icon = AppServerData::IconStatus;

// Drives the profile part of the option scene against a running game server: a test signs in a new
// account, opens the scene, changes the name or the icon and leaves with Back. The server is asked
// about each change when it is made, but the change waits in the scene's input until the question
// on leaving is answered with Yes. Results are read from AppServerData. The recorder here notes
// the scenes asked for instead of loading them, which tells the tests when leaving is over.
struct RecordingScreens : services::AbsentScreens {
  void LoadLevel(const std::string& next, bool, bool) override { loaded.push_back(next); }
  std::vector<std::string> loaded;
};

// Each test has its own folder, server process and new account, so the once-a-day limits are
// unused at the start and one test's rename cannot block the next.
class ConfigProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Started first, because SignIn needs the server's address from base().
    server_ = std::make_unique<testing::GameServerProcess>(
        folder_.path(), std::string(testing::kRelaxedLimits) + testing::kFixedFriendIds);
    FoundationTemplates::EnsureRegistered();
    IconCache::RegisterTemplate();
    engine::SceneManager::Register(std::string(ConfigController::kSceneName),
                                   ConfigController::BuildScene);
    Config::instance() = Config();
    picture_ = (folder_.path() / "picked.png").string();
    engine::Texture(32, 32, 0xff3366ccu).SavePng(picture_);
    // The picture picker is given this file, so a pick in the tests returns a known PNG without a
    // person choosing one.
    engine::sdk::ActivityClass::SetPickedPicture(std::filesystem::path(picture_));
    SignIn();
  }
  void TearDown() override {
    engine::sdk::ActivityClass::Reset();
    services::Services::UninstallAll();
    Config::instance() = Config();
  }

  // The order matters. The data folder is switched and the preferences are read again before the
  // client state is reset, so the device identity belongs to this test. The services must be
  // installed before the requests run. The first request creates the signed-in state, and the
  // second gives the account its name.
  void SignIn() {
    const std::filesystem::path data = folder_.path() / "device";
    std::filesystem::create_directories(data);
    engine::DataFolder::SetPath(data);
    engine::Preferences::Reload();
    testing::ResetClientState(server_->base(), "device-profile");
    services::Services::Install(&screens_);
    services::Services::Install(&gameServer_);
    auto* status = requests_->AddComponent<ConnectorGetStatus>();
    RunUntilDone(status->Connect(nullptr, false));
    ASSERT_TRUE(AppServerData::instance().initialized());
    // The name a new account gets on its first start.
    auto* name = requests_->AddComponent<ConnectorExecStatus>();
    RunUntilDone(name->Connect("ゲスト"));
    ASSERT_EQ(AppServerData::instance().userName(), "ゲスト");
  }
  // Requests move on while frames run, so waiting means running frames. The limit of 3000 turns a
  // request that does not end into a failure instead of a hang.
  void RunUntilDone(const engine::Task& task) {
    for (int i = 0; i < 3000 && !task.isDone(); ++i) scene_.Frames(1);
    ASSERT_TRUE(task.isDone());
  }
  // The condition is asked once more after the loop, so one that becomes true in the last frame
  // still counts.
  bool RunUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 3000 && !done(); ++i) scene_.Frames(1);
    return done();
  }
  // May be called again within a test. The list of loaded scenes is cleared, or the "Title" of an
  // earlier Leave would end the next wait at once, and controller_ is looked up anew because the
  // load builds a new scene.
  void OpenScene() {
    screens_.loaded.clear();
    engine::SceneManager::LoadScene(std::string(ConfigController::kSceneName));
    scene_.Frames(3);
    controller_ = engine::Object::Find("ConfigController")->GetComponent<ConfigController>();
  }
  Dialog* dialog() { return TemplateCache::OfScene()->Get<Dialog>(); }
  engine::ui::InputField* nameField() { return controller_->userNameInput->uiInput; }
  // Types a name and submits it; waits until the check and its overlay are over.
  void SubmitName(const std::string& name) {
    nameField()->SetValue(name);
    nameField()->Submit();
    ASSERT_TRUE(RunUntil([&] { return !controller_->userNameInput->checking(); }));
    scene_.Frames(20);
  }
  // Taps the icon, answers Yes and waits for the picked picture.
  void PickIcon() {
    ASSERT_TRUE(scene_.driver->PressButton("UIRoot/Gui/UserIcon"));
    scene_.Frames(10);
    ASSERT_TRUE(controller_->userIconInput->dialogConfirmIcon->isOpen());
    controller_->userIconInput->dialogConfirmIcon->OnButtonYes();
    // iconBytes gets a value after the server has allowed the change and the picture has been
    // read. A refused change leaves it empty, so this helper fits allowed picks alone.
    ASSERT_TRUE(RunUntil([&] { return controller_->userIconInput->iconBytes.has_value(); }));
    scene_.Frames(20);
  }
  // Back, then the once-a-day question's answer, until the title is asked for.
  void Leave(bool yes) {
    // Needs a waiting name or icon change: without one, Back asks no question and the check for an
    // open dialog fails. Both answers must lead to the title, and exactly once.
    ASSERT_TRUE(scene_.driver->PressButton("UIRoot/Gui/ButtonBack"));
    scene_.Frames(10);
    ASSERT_TRUE(dialog()->isOpen());
    EXPECT_EQ(dialog()->messageLabel->text(), std::string(ConfigController::kChangeQuestion));
    if (yes)
      dialog()->OnButtonYes();
    else
      dialog()->OnButtonNo();
    ASSERT_TRUE(RunUntil([&] { return !screens_.loaded.empty(); }));
    EXPECT_EQ(screens_.loaded, (std::vector<std::string>{"Title"}));
  }

  // Members are destroyed from the bottom up, so this order matters: the HTTP binding goes before
  // the scene whose app it uses, the scene before the server process, and the server before the
  // folder it works in. The objects created below also need scene_ to exist already.
  testing::TempFolder folder_;
  std::unique_ptr<testing::GameServerProcess> server_;
  testing::UiScene scene_;
  engine::http::HttpEngineBinding http_{*scene_.app, engine::http::HttpClient::Instance()};
  engine::Object* requests_ = engine::Object::Create("Requests");
  RecordingScreens screens_;
  GameServerService gameServer_;
  std::string picture_;
  ConfigController* controller_ = nullptr;
};

TEST_F(ConfigProfileTest, ARenameAndAPictureAreUploadedOnLeavingAndASecondRenameIsRefused) {
  OpenScene();
  EXPECT_EQ(nameField()->value(), AppServerData::instance().userName());
  SubmitName("  Taro  ");
  EXPECT_EQ(nameField()->value(), "Taro");  // the server's form of the name
  EXPECT_FALSE(dialog()->isOpen());
  PickIcon();
  EXPECT_TRUE(scene_.Snapshot("config_profile_changed.png"));
  Leave(true);
  EXPECT_EQ(AppServerData::instance().userName(), "Taro");
  EXPECT_EQ(AppServerData::instance().iconStatus(), Icon::Pending);
  // The scene is still there after leaving, because the recorder loads nothing, so the controller
  // can be read. The picture is dropped once it is sent and would not be uploaded a second time.
  EXPECT_FALSE(controller_->userIconInput->iconBytes.has_value());

  // The same day: the server refuses before the word check, the field gets the name back.
  OpenScene();
  SubmitName("Jiro");
  ASSERT_TRUE(dialog()->isOpen());
  EXPECT_NE(dialog()->messageLabel->text().find("１日１回"), std::string::npos);
  EXPECT_TRUE(scene_.Snapshot("config_rename_refused.png"));
  // Must be closed before the icon is tried: the wait below looks for the same scene dialog and
  // would otherwise end at once on the name's message.
  dialog()->OnButtonOk();
  scene_.Frames(20);
  EXPECT_EQ(nameField()->value(), "Taro");
  // And the icon too.
  ASSERT_TRUE(scene_.driver->PressButton("UIRoot/Gui/UserIcon"));
  scene_.Frames(10);
  // PickIcon is not used here, since it waits for picture bytes that a refusal never delivers.
  controller_->userIconInput->dialogConfirmIcon->OnButtonYes();
  ASSERT_TRUE(RunUntil([&] { return dialog()->isOpen(); }));
  // The searched text names the icon, so the refusal of the name would not match.
  EXPECT_NE(dialog()->messageLabel->text().find("アイコンの変更は１日１回"), std::string::npos);
  EXPECT_FALSE(controller_->userIconInput->iconBytes.has_value());
}

TEST_F(ConfigProfileTest, ARejectedWordBringsTheAccountNameBack) {
  OpenScene();
  const std::string before = AppServerData::instance().userName();
  SubmitName("shit");
  ASSERT_TRUE(dialog()->isOpen());
  EXPECT_EQ(dialog()->messageLabel->text(), "使用できない言葉が含まれています。");
  dialog()->OnButtonOk();
  scene_.Frames(20);
  // The field falls back to the name of the account, not to an empty text or the rejected word.
  EXPECT_EQ(nameField()->value(), before);
}

TEST_F(ConfigProfileTest, DecliningTheQuestionUploadsNothingAndDropsThePicture) {
  OpenScene();
  PickIcon();
  SubmitName("Hanako");
  const std::string before = AppServerData::instance().userName();
  Leave(false);
  EXPECT_EQ(AppServerData::instance().userName(), before);
  EXPECT_EQ(AppServerData::instance().iconStatus(), Icon::None);
  // Both inputs must forget their changes, or the next leave would ask the question again for
  // something already declined.
  EXPECT_FALSE(controller_->userIconInput->NeedSyncServer());
  EXPECT_FALSE(controller_->userNameInput->NeedSyncServer());
}

TEST_F(ConfigProfileTest, AResetThenAPictureUploadsThePicture) {
  OpenScene();
  UserIconInput* icon = controller_->userIconInput;
  ASSERT_TRUE(scene_.driver->PressButton("UIRoot/Gui/UserIcon"));
  scene_.Frames(10);
  // A reset passes two dialogs: the reset button of the icon window opens the scene dialog with
  // its own question, and Yes there starts the check. The flag follows some frames later, so it is
  // waited for.
  icon->dialogConfirmIcon->OnButtonReset();
  scene_.Frames(10);
  ASSERT_TRUE(dialog()->isOpen());
  EXPECT_EQ(dialog()->messageLabel->text(), std::string(DialogConfirmIcon::kResetQuestion));
  dialog()->OnButtonYes();
  ASSERT_TRUE(RunUntil([&] { return icon->wasResetIcon; }));
  EXPECT_TRUE(icon->NeedSyncServer());
  PickIcon();
  // The later choice wins: a picked picture clears the waiting reset, so the two are not both sent
  // on leaving.
  EXPECT_FALSE(icon->wasResetIcon);
  Leave(true);
  EXPECT_EQ(AppServerData::instance().iconStatus(), Icon::Pending);  // an upload, not a removal
}

}  // namespace
}  // namespace daifugo
