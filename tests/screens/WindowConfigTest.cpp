// The options window over the table: its two layouts by lobby mode, the exit before the
// first round, the report with its reason, and the close that saves the settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/ui/Sprite.h"
#include "foundation/storage/Config.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/FoundationTemplates.h"
#include "foundation/ui/TemplateCache.h"
#include "online/LobbyController.h"
#include "screens/ScreensService.h"
#include "screens/config/ConfigField.h"
#include "screens/config/WindowConfig.h"
#include "server/DataFolderScope.h"
#include "server/UiScene.h"
#include "services/GameServer.h"
#include "services/Services.h"

namespace daifugo {
namespace {

struct RecordingServer : services::GameServer {
  void AddBugLog(const std::string& text) override { logs.push_back(text); }
  std::vector<std::string> logs;
};

class WindowConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Config::instance() = Config();
    FoundationTemplates::EnsureRegistered();
    services::Services::Install(&server_);
    engine::Object::Create("Table")->SetTag("GameController");
  }
  void TearDown() override {
    LobbyController::SetMode(LobbyController::Mode::Zenkoku);
    services::Services::UninstallAll();
    Config::instance() = Config();
  }
  WindowConfig* OpenAtTable(LobbyController::Mode mode) {
    LobbyController::SetMode(mode);
    screens_.OpenConfigWindow([this] { ++exits_; },
                              [](const std::string& reason) { return "table report: " + reason; });
    scene_.Frames(15);
    engine::Object* o = engine::Object::Find("UIRoot/WindowConfig");
    return o != nullptr ? o->GetComponent<WindowConfig>() : nullptr;
  }
  static bool Shown(const ConfigField* field) { return field->object().activeSelf(); }

  testing::DataFolderScope folder_;
  testing::UiScene scene_;
  ScreensService screens_;
  RecordingServer server_;
  int exits_ = 0;
};

TEST_F(WindowConfigTest, FriendsRoomsShowVoiceChatOtherRoomsVibrationInAShorterWindow) {
  WindowConfig* friends = OpenAtTable(LobbyController::Mode::Friends);
  ASSERT_NE(friends, nullptr);
  EXPECT_TRUE(Shown(friends->fieldVoiceChat));
  EXPECT_TRUE(Shown(friends->fieldVoiceChatVolume));
  EXPECT_FALSE(Shown(friends->fieldVibration));
  EXPECT_FALSE(friends->fieldVoiceChatDisable->activeSelf());
  const int friendsHeight = friends->window->height();
  EXPECT_EQ(friendsHeight, WindowConfig::kWindowHeight);
  EXPECT_TRUE(scene_.Snapshot("window_config_friends.png"));
  engine::Object::Destroy(&friends->object());
  scene_.Frames(1);

  WindowConfig* password = OpenAtTable(LobbyController::Mode::Password);
  ASSERT_NE(password, nullptr);
  EXPECT_FALSE(Shown(password->fieldVoiceChat));
  EXPECT_FALSE(Shown(password->fieldVoiceChatVolume));
  EXPECT_TRUE(Shown(password->fieldVibration));
  EXPECT_TRUE(password->fieldVoiceChatDisable->activeSelf());
  EXPECT_EQ(password->window->height(),
            friendsHeight - static_cast<int>(WindowConfig::kCellHeight));
  EXPECT_TRUE(scene_.Snapshot("window_config_password.png"));

  // The unavailable row explains itself.
  ASSERT_TRUE(scene_.driver->PressButton(
      "UIRoot/WindowConfig/Window/Grid/Row_voiceChatDisable/ButtonOpen"));
  scene_.Frames(15);
  Dialog* dialog = TemplateCache::OfScene()->Get<Dialog>();
  ASSERT_TRUE(dialog->isOpen());
  EXPECT_NE(dialog->messageLabel->text().find("ボイスチャットは"), std::string::npos);
}

TEST_F(WindowConfigTest, ExitBeforeTheFirstRoundLeavesTheRoomAndSaves) {
  WindowConfig* window = OpenAtTable(LobbyController::Mode::Zenkoku);
  ASSERT_NE(window, nullptr);
  window->fieldOpenTefuda->SetParam(false);
  ASSERT_TRUE(scene_.driver->PressButton("UIRoot/WindowConfig/Window/ButtonExit"));
  scene_.Frames(15);
  Dialog* dialog = TemplateCache::OfScene()->Get<Dialog>();
  ASSERT_TRUE(dialog->isOpen());
  EXPECT_EQ(dialog->messageLabel->text(), std::string(WindowConfig::kExitQuestion));
  dialog->OnButtonYes();
  scene_.Frames(15);
  EXPECT_EQ(exits_, 1);
  EXPECT_EQ(engine::Object::Find("UIRoot/WindowConfig"), nullptr);
  EXPECT_NE(folder_.ReadText("Config").find("<tefudaOpen>false</tefudaOpen>"), std::string::npos);
}

TEST_F(WindowConfigTest, TheReportAddsTheTableReportWithItsReasonAndCloses) {
  WindowConfig* window = OpenAtTable(LobbyController::Mode::Zenkoku);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(scene_.driver->PressButton("UIRoot/WindowConfig/Window/ButtonReport"));
  scene_.Frames(15);
  EXPECT_EQ(server_.logs, (std::vector<std::string>{"table report: Send by Config"}));
  EXPECT_EQ(engine::Object::Find("UIRoot/WindowConfig"), nullptr);
  EXPECT_EQ(exits_, 0);
}

}  // namespace
}  // namespace daifugo
