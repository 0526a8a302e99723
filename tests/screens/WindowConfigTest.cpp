// The options window over the table: its two layouts by lobby mode, the exit before the
// first round, the report with its reason, and the close that saves the settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/sdk/PermissionClass.h"
#include "engine/ui/Sprite.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/storage/Config.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/FoundationTemplates.h"
#include "foundation/ui/TemplateCache.h"
#include "online/CurrentLobbyMode.h"
#include "online/RPCManager.h"
#include "online/VoiceChatManager.h"
#include "screens/CheckPermissionVoiceChat.h"
#include "screens/ScreensService.h"
#include "screens/config/ConfigField.h"
#include "screens/config/WindowConfig.h"
#include "server/DataFolderScope.h"
#include "server/UiScene.h"
#include "services/AbsentGameServer.h"
#include "services/AbsentOnlinePlay.h"
#include "services/GameServer.h"
#include "services/OnlinePlay.h"
#include "services/ScopedService.h"
#include "services/Services.h"

namespace daifugo {
namespace {

// Online play reduced to the lobby mode the lobby scene sets.
struct CurrentModeOnline : services::AbsentOnlinePlay {
  services::LobbyMode LobbyModeChosen() const override { return CurrentLobbyMode::mode(); }
};

// Adds a second mode that the test sets by hand. Mode() answers from the member, while
// LobbyModeChosen() still follows the lobby mode set globally.
struct ModeOnline : CurrentModeOnline {
  services::LobbyMode mode = services::LobbyMode::Zenkoku;
  services::LobbyMode Mode() const override { return mode; }
};

// Keeps each log text in order, so a test can check both the wording and that it was sent just
// once.
struct RecordingServer : services::AbsentGameServer {
  services::Account OwnAccount() const override { return {"1001", "わたし", "123456789", false}; }
  void AddBugLog(const std::string& text) override { logs.push_back(text); }
  std::vector<std::string> logs;
};

class WindowConfigTest : public ::testing::Test {
 protected:
  // The settings are one shared object, so they are put back to defaults before a test as well as
  // after it. The templates are registered before any window opens, and the table is only an
  // object carrying the controller's tag.
  void SetUp() override {
    Config::instance() = Config();
    FoundationTemplates::EnsureRegistered();
    services::Services::Install(&server_);
    engine::Object::Create("Table")->SetTag("GameController");
  }
  void TearDown() override {
    // The lobby mode is static too, and a test that opened a friends' room would otherwise hand
    // its layout to the next one.
    CurrentLobbyMode::SetMode(CurrentLobbyMode::Mode::Zenkoku);
    services::Services::UninstallAll();
    Config::instance() = Config();
  }
  // The mode is set first because the window picks its rows by it. The 15 frames, half a second,
  // let the window open, and null is returned when none is found under the UI root.
  WindowConfig* OpenAtTable(CurrentLobbyMode::Mode mode) {
    CurrentLobbyMode::SetMode(mode);
    // The table's side is two callbacks: leaving is counted, and the report puts a fixed text in
    // front of the reason it is given, so a test can see that the reason passed through.
    screens_.OpenConfigWindow([this] { ++exits_; },
                              [](const std::string& reason) { return "table report: " + reason; });
    scene_.Frames(15);
    engine::Object* o = engine::Object::Find("UIRoot/WindowConfig");
    return o != nullptr ? o->GetComponent<WindowConfig>() : nullptr;
  }
  // Looks at the row's own switch only, which is what the layout sets; whether its parents are
  // active does not count.
  static bool Shown(const ConfigField* field) { return field->object().activeSelf(); }

  testing::DataFolderScope folder_;
  testing::UiScene scene_;
  ScreensService screens_;
  RecordingServer server_;
  int exits_ = 0;
};

TEST_F(WindowConfigTest, FriendsRoomsShowVoiceChatOtherRoomsVibrationInAShorterWindow) {
  WindowConfig* friends = OpenAtTable(CurrentLobbyMode::Mode::Friends);
  ASSERT_NE(friends, nullptr);
  EXPECT_TRUE(Shown(friends->fieldVoiceChat));
  EXPECT_TRUE(Shown(friends->fieldVoiceChatVolume));
  EXPECT_FALSE(Shown(friends->fieldVibration));
  EXPECT_FALSE(friends->fieldVoiceChatDisable->activeSelf());
  const int friendsHeight = friends->window->height();
  EXPECT_EQ(friendsHeight, WindowConfig::kWindowHeight);
  EXPECT_TRUE(scene_.Snapshot("window_config_friends.png"));
  // Both windows would have the same path, so the first is destroyed and a frame is run before the
  // second opens. Otherwise the lookup by path could return the old one.
  engine::Object::Destroy(&friends->object());
  scene_.Frames(1);

  WindowConfig* password = OpenAtTable(CurrentLobbyMode::Mode::Password);
  ASSERT_NE(password, nullptr);
  EXPECT_FALSE(Shown(password->fieldVoiceChat));
  EXPECT_FALSE(Shown(password->fieldVoiceChatVolume));
  EXPECT_TRUE(Shown(password->fieldVibration));
  EXPECT_TRUE(password->fieldVoiceChatDisable->activeSelf());
  // Compared with the measured height of the friends' window, so the rule is exactly one cell
  // less, whatever the full height is.
  EXPECT_EQ(password->window->height(),
            friendsHeight - static_cast<int>(WindowConfig::kCellHeight));
  EXPECT_TRUE(scene_.Snapshot("window_config_password.png"));

  // The unavailable row explains itself.
  ASSERT_TRUE(scene_.driver->PressButton(
      "UIRoot/WindowConfig/Window/Grid/Row_voiceChatDisable/ButtonOpen"));
  scene_.Frames(15);
  Dialog* dialog = TemplateCache::OfScene()->Get<Dialog>();
  ASSERT_TRUE(dialog->isOpen());
  // Only a part of the text is searched for, so the rest of the explanation can change without
  // breaking the test.
  EXPECT_NE(dialog->messageLabel->text().find("ボイスチャットは"), std::string::npos);
}

TEST_F(WindowConfigTest, ExitBeforeTheFirstRoundLeavesTheRoomAndSaves) {
  WindowConfig* window = OpenAtTable(CurrentLobbyMode::Mode::Zenkoku);
  ASSERT_NE(window, nullptr);
  // A changed setting that nothing has written to disk yet; the last check of this test looks for
  // it in the saved file.
  window->fieldOpenTefuda->SetParam(false);
  ASSERT_TRUE(scene_.driver->PressButton("UIRoot/WindowConfig/Window/ButtonExit"));
  scene_.Frames(15);
  Dialog* dialog = TemplateCache::OfScene()->Get<Dialog>();
  ASSERT_TRUE(dialog->isOpen());
  EXPECT_EQ(dialog->messageLabel->text(), std::string(WindowConfig::kExitQuestion));
  // Yes has three effects to check: the table's exit callback runs once, the window is gone, and
  // the settings are saved.
  dialog->OnButtonYes();
  scene_.Frames(15);
  EXPECT_EQ(exits_, 1);
  EXPECT_EQ(engine::Object::Find("UIRoot/WindowConfig"), nullptr);
  // Read from the file and not from the shared settings, which would hold the new value even if
  // the window had closed without saving.
  EXPECT_NE(folder_.ReadText("Config").find("<tefudaOpen>false</tefudaOpen>"), std::string::npos);
}

TEST_F(WindowConfigTest, TheReportAddsTheTableReportWithItsReasonAndCloses) {
  WindowConfig* window = OpenAtTable(CurrentLobbyMode::Mode::Zenkoku);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(scene_.driver->PressButton("UIRoot/WindowConfig/Window/ButtonReport"));
  scene_.Frames(15);
  // The window supplies the reason, the table's callback makes the text, and the server gets it as
  // a single log entry.
  EXPECT_EQ(server_.logs, (std::vector<std::string>{"table report: Send by Config"}));
  EXPECT_EQ(engine::Object::Find("UIRoot/WindowConfig"), nullptr);
  // Reporting closes the window but must not take the player out of the room.
  EXPECT_EQ(exits_, 0);
}

// The voice rows drive the hub's voice chat, each change first passing the microphone check.
class WindowConfigVoiceTest : public WindowConfigTest {
 protected:
  // The base goes first, since it resets the settings and installs the server. The permission
  // state is static, so it is cleared before a microphone is declared present; whether its use is
  // granted is left to each test.
  void SetUp() override {
    WindowConfigTest::SetUp();
    engine::sdk::PermissionClass::Reset();
    engine::sdk::PermissionClass::SetMicrophonePresent(true);
    SoundManager::Shared();  // there from the boot on, as in the app
    services::Services::Install(&online_);
    RPCManager::ResetUniqueIdCache();
    // The result is not used; the call makes sure that the instance is there before a voice row is
    // changed, and it comes after the cached id has been cleared.
    RPCManager::instance();
  }
  // The sound manager outlives the test, so a mute left over from voice chat is taken back here.
  // The base runs last because it uninstalls the services.
  void TearDown() override {
    engine::sdk::PermissionClass::Reset();
    if (SoundManager* sound = SoundManager::instance()) sound->SetMuteOnVoiceChat(false);
    WindowConfigTest::TearDown();
  }
  // Reads the instance without a null check, which holds because SetUp has already asked for the
  // shared sound manager.
  static bool GameSoundMuted() { return SoundManager::instance()->muteOnVoiceChat; }
  CurrentModeOnline online_;
};

TEST_F(WindowConfigVoiceTest, TheVoiceRowSwitchesVoiceChatAndTheGameSound) {
  // With the grant given beforehand each change applies without a question, which the request
  // count of 0 at the end confirms.
  engine::sdk::PermissionClass::SetGrantedAtStart(engine::sdk::PermissionClass::kMicrophone, true);
  WindowConfig* window = OpenAtTable(CurrentLobbyMode::Mode::Friends);
  ASSERT_NE(window, nullptr);
  struct Case {
    Config::EnumVoiceChat option;
    bool soundMuted;
  };
  // The order matters: Mute still counts as being in voice chat and keeps the game silent, and OFF
  // comes last to show that the game sound returns after it was muted.
  for (const Case c :
       {Case{Config::EnumVoiceChat::ON, true}, Case{Config::EnumVoiceChat::Mute, true},
        Case{Config::EnumVoiceChat::OFF, false}}) {
    window->fieldVoiceChat->SetParam(static_cast<std::int32_t>(c.option));
    scene_.Frames(2);
    EXPECT_EQ(Config::instance().voiceChat, c.option);
    EXPECT_EQ(GameSoundMuted(), c.soundMuted) << static_cast<int>(c.option);
  }
  window->fieldVoiceChatVolume->SetParam(0.25f);  // no session: nothing to set, no fault
  EXPECT_FLOAT_EQ(Config::instance().voiceChatVolume, 0.25f);
  EXPECT_EQ(engine::sdk::PermissionClass::requestCount(), 0);
}

TEST_F(WindowConfigVoiceTest, WithoutTheMicrophoneGrantTheVoiceRowAsksAndARefusalKeepsOff) {
  using engine::sdk::PermissionClass;
  // Two separate settings: the permission is not held at the start, and the user will say no when
  // asked. Only together do they produce the refusal.
  PermissionClass::SetGrantedAtStart(PermissionClass::kMicrophone, false);
  PermissionClass::SetUserGrants(PermissionClass::kMicrophone, false);
  WindowConfig* window = OpenAtTable(CurrentLobbyMode::Mode::Friends);
  ASSERT_NE(window, nullptr);
  window->fieldVoiceChat->SetParam(static_cast<std::int32_t>(Config::EnumVoiceChat::ON));
  scene_.Frames(5);
  // The refusal must not lead to a second request; the setting stays OFF and the dialog explains
  // why.
  EXPECT_EQ(PermissionClass::requestCount(), 1);
  EXPECT_EQ(Config::instance().voiceChat, Config::EnumVoiceChat::OFF);
  EXPECT_FALSE(GameSoundMuted());
  Dialog* dialog = TemplateCache::OfScene()->Get<Dialog>();
  ASSERT_TRUE(dialog->isOpen());
  EXPECT_EQ(dialog->messageLabel->text(), std::string(CheckPermissionVoiceChat::kRefusedMessage));
}

TEST_F(WindowConfigVoiceTest, AGrantGivenWhenAskedAppliesTheWaitingValue) {
  using engine::sdk::PermissionClass;
  PermissionClass::SetGrantedAtStart(PermissionClass::kMicrophone, false);
  PermissionClass::SetUserGrants(PermissionClass::kMicrophone, true);
  WindowConfig* window = OpenAtTable(CurrentLobbyMode::Mode::Friends);
  ASSERT_NE(window, nullptr);
  window->fieldVoiceChat->SetParam(static_cast<std::int32_t>(Config::EnumVoiceChat::Mute));
  // Straight after the change the old value still stands, because the new one waits for the user's
  // answer, which arrives during the frames below.
  EXPECT_EQ(Config::instance().voiceChat, Config::EnumVoiceChat::OFF);
  scene_.Frames(5);
  EXPECT_EQ(Config::instance().voiceChat, Config::EnumVoiceChat::Mute);
  EXPECT_TRUE(GameSoundMuted());
}

// Sound switched on in the window plays the table's music of the room's mode again; over voice
// chat it stays silent, and switched off it is muted.
TEST_F(WindowConfigVoiceTest, SoundSwitchedOnPlaysTheTablesMusicWhichVoiceChatKeepsSilent) {
  ModeOnline online;
  online.mode = services::LobbyMode::Friends;
  // Takes the place of the online service from SetUp for this test only. It is declared after the
  // object it installs and so ends before that object does.
  const services::ScopedService<services::OnlinePlay> installed(online);
  // Set before the window opens, so that switching the row on below is a real change.
  Config::instance().sound = false;
  WindowConfig* window = OpenAtTable(CurrentLobbyMode::Mode::Friends);
  ASSERT_NE(window, nullptr);
  SoundManager* sound = SoundManager::instance();
  sound->SetMuteOnVoiceChat(true);
  window->fieldSound->SetParam(true);
  scene_.Frames(40);
  // The music is chosen even while voice chat silences it: the clip is already the friends' table
  // music and only the mute holds it back.
  EXPECT_EQ(sound->currentClip(), SoundManager::BGM_GAME_2);
  EXPECT_TRUE(sound->audioBGM->mute()) << "no music over voice chat";

  sound->SetMuteOnVoiceChat(false);
  window->fieldSound->SetParam(false);
  scene_.Frames(2);
  EXPECT_TRUE(sound->audioBGM->mute());
  window->fieldSound->SetParam(true);
  scene_.Frames(2);
  EXPECT_EQ(sound->currentClip(), SoundManager::BGM_GAME_2);
  EXPECT_FALSE(sound->audioBGM->mute());
  // The sound manager is shared between tests, so the music is stopped here and does not run on
  // into the next one.
  SoundManager::StopBGM();
}

}  // namespace
}  // namespace daifugo
