/*
 * Exercises the way from boot to title, the scene transitions, the save data reset and the support
 * mail text. Plain rules are checked as tables without a scene. The scene tests share a fixture
 * that installs recording services and steps frames by hand, so a request's immediate effects can
 * be checked before the first frame and its outcome some frames later. The stored boot counter
 * links several tests: a boot raises it, the title's start-up clears it, and its value decides
 * whether the help dialog appears. Installed services are objects owned by the tests, so they have
 * to be uninstalled before they are destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TitleAccount.h"
#include "engine/Object.h"
#include "engine/Preferences.h"
#include "engine/SceneManager.h"
#include "engine/ui/UiTestDriver.h"
#include "foundation/storage/PreferenceKeys.h"
#include "foundation/storage/RecordLabels.h"
#include "foundation/storage/SaveManager.h"
#include "foundation/ui/FoundationTemplates.h"
#include "screens/ScreensService.h"
#include "screens/SupportMail.h"
#include "screens/TransitionScene.h"
#include "screens/boot/BootController.h"
#include "screens/boot/TransitionSceneBoot.h"
#include "screens/lobby/LobbyController.h"
#include "screens/title/TitleController.h"
#include "server/DataFolderScope.h"
#include "server/UiScene.h"
#include "services/AbsentAds.h"
#include "services/AbsentOnlinePlay.h"
#include "services/Ads.h"
#include "services/OnlinePlay.h"
#include "services/Services.h"

namespace daifugo {
namespace {

// Counts banner removals, so a test can tell one transition from two, or a refused request from an
// accepted one.
struct RecordingAds : services::AbsentAds {
  void DestroyBannerKestrel() override { ++bannerDestroyed; }
  int bannerDestroyed = 0;
};
// The lobby mode can be changed in the middle of a test, and hub removals are counted like the
// banner's.
struct RecordingOnline : services::AbsentOnlinePlay {
  services::LobbyMode Mode() const override { return mode; }
  void DestroyInstance() override { ++hubDestroyed; }
  services::LobbyMode mode = services::LobbyMode::Zenkoku;
  int hubDestroyed = 0;
};

TEST(BootCounterTest, TheHelpDialogShowsOnEverySecondUnfinishedBootFromTheThird) {
  // The stored value counts earlier unfinished boots, so 2 stands for the third boot and is the
  // first to show the dialog; 3 skips it and 4 shows it again.
  const struct {
    int stored;
    bool dialog;
  } cases[] = {{0, false}, {1, false}, {2, true}, {3, false}, {4, true}, {5, false}};
  for (const auto& c : cases)
    EXPECT_EQ(BootController::ShowsBootError(c.stored), c.dialog) << c.stored;

  // Has to exist before the counter is first read, since the check for 0 relies on a store without
  // a counter.
  testing::DataFolderScope folder;
  EXPECT_EQ(BootController::bootCnt(), 0);
  BootController::SetBootCnt(4);
  EXPECT_EQ(BootController::bootCnt(), 4);
  BootController::ClearBootCount();
  EXPECT_EQ(BootController::bootCnt(), 0);
}

TEST(BootTextTest, PhaseLinesAndDownloadPercentages) {
  EXPECT_EQ(BootController::PhaseLine(3, 0.5), "[BootController]Phase3(Time Required = 0.500)");
  EXPECT_EQ(BootController::PhaseLine(16, 0), "[BootController]Phase16(Time Required = 0.000)");
  const struct {
    float value;
    // Two decimals, rounded: 0.12345 becomes 12.345 and prints as 12.35%. Values above 1 are held
    // at 100.00%.
    const char* text;
  } percents[] = {{0, "0.00%"}, {0.12345f, "12.35%"}, {1, "100.00%"}, {1.5f, "100.00%"}};
  for (const auto& p : percents) EXPECT_EQ(BootController::FormatPercent(p.value), p.text);
}

TEST(BootTextTest, TheShownProgressEasesTowardTheRealOneAndStopsAtOne) {
  // With a divisor of 10 the step is a tenth of the gap: (1 - 0) / 10 = 0.1.
  EXPECT_FLOAT_EQ(BootController::EaseToward(0, 1, 10), 0.1f);
  EXPECT_FLOAT_EQ(BootController::EaseToward(0.5f, 0.5f, 10), 0.5f);
  EXPECT_FLOAT_EQ(BootController::EaseToward(0.99999f, 1, 10), 1.0f);  // the least step, capped
  // A tenth of this gap would be 0.000001, so the least step of 0.0001 applies and carries the
  // value past its target of 0.20001. The limit is 1, not the target.
  EXPECT_FLOAT_EQ(BootController::EaseToward(0.2f, 0.20001f, 10), 0.2001f);
}

TEST(TransitionRulesTest, TargetsDecideTheHubTheBannerAndTheIconMode) {
  RecordingOnline online;
  // The registry keeps the address of this local, which is why later changes to its mode take
  // effect, and why the test must uninstall it before returning.
  services::Services::Install(&online);
  using Icon = TransitionScene::IconMode;
  // These rows hold for the nationwide mode that RecordingOnline starts with. Keeping the hub and
  // keeping the banner are separate decisions: Lobby and Game keep the hub alone, GameResult keeps
  // both.
  const struct {
    const char* scene;
    bool hub;
    bool banner;
    Icon icons;
  } cases[] = {
      {"Title", false, false, Icon::All},        {"Config", false, false, Icon::All},
      {"Ranking", false, false, Icon::Zenkoku},  {"Friends", false, false, Icon::Friend},
      {"Lobby", true, false, Icon::Zenkoku},     {"Game", true, false, Icon::Zenkoku},
      {"GameResult", true, true, Icon::Zenkoku}, {"History", false, false, Icon::Unchanged},
      {"Rule", false, false, Icon::Unchanged},   {"Tutorial", false, false, Icon::Unchanged},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TransitionScene::KeepsHub(c.scene), c.hub) << c.scene;
    EXPECT_EQ(TransitionScene::KeepsBanner(c.scene), c.banner) << c.scene;
    EXPECT_EQ(TransitionScene::IconModeFor(c.scene), c.icons) << c.scene;
  }
  // For Lobby and GameResult the icon mode also depends on the lobby mode, read anew at each call:
  // a password room still gives Zenkoku, while standalone and friends give Friend.
  online.mode = services::LobbyMode::Password;
  EXPECT_EQ(TransitionScene::IconModeFor("Lobby"), Icon::Zenkoku);
  online.mode = services::LobbyMode::Standalone;
  EXPECT_EQ(TransitionScene::IconModeFor("Lobby"), Icon::Friend);
  online.mode = services::LobbyMode::Friends;
  EXPECT_EQ(TransitionScene::IconModeFor("GameResult"), Icon::Friend);
  services::Services::UninstallAll();
}

// Runs real transitions between small stub scenes and the real title and boot scenes.
class ScreensSceneTest : public ::testing::Test {
 protected:
  // Neither Lobby nor Game is registered here. The practice test depends on that: its first
  // request for the lobby has to be refused.
  void SetUp() override {
    services::Services::Install(&screens_);
    services::Services::Install(&ads_);
    services::Services::Install(&online_);
    FoundationTemplates::EnsureRegistered();
    engine::SceneManager::Register("SceneA", [] { engine::Object::Create("A"); });
    engine::SceneManager::Register("SceneB", [] { engine::Object::Create("B"); });
    engine::SceneManager::Register("History", [] { engine::Object::Create("History"); });
    engine::SceneManager::Register(std::string(TitleController::kSceneName),
                                   TitleController::BuildScene);
    engine::SceneManager::Register(std::string(BootController::kSceneName),
                                   BootController::BuildScene);
    testing::SignInForTitle();
  }
  // The services are members of the fixture and are destroyed before scene_, so they leave the
  // registry while they still exist.
  void TearDown() override { services::Services::UninstallAll(); }

  // Construction follows this order and destruction reverses it: the data folder is there before
  // the scene and outlasts it.
  testing::DataFolderScope folder_;
  testing::UiScene scene_;
  ScreensService screens_;
  RecordingAds ads_;
  RecordingOnline online_;
};

TEST_F(ScreensSceneTest, TwoRequestsInOneFrameMakeOneTransitionToTheFirst) {
  services::Services::Screen().LoadLevel("SceneA", false, false);
  services::Services::Screen().LoadLevel("SceneB", false, false);
  EXPECT_TRUE(TransitionScene::IsActive());
  // Checked before any frame has run: banner and hub go within the first request itself, and the
  // second request adds nothing to either count.
  EXPECT_EQ(ads_.bannerDestroyed, 1);
  EXPECT_EQ(online_.hubDestroyed, 1);
  scene_.Frames(60);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "SceneA");
  EXPECT_FALSE(TransitionScene::IsActive());
  EXPECT_EQ(engine::Object::Find("B"), nullptr);
}

TEST_F(ScreensSceneTest, TheRoomsSceneLoadWaitsBehindARunningTransitionAndIsNeverDropped) {
  services::Services::Screen().LoadLevel("SceneA", false, false);
  // The callback also notes which scene is active at the moment it runs, to prove that it comes
  // after the switch to SceneB and not when the request is queued.
  int loaded = 0;
  std::string activeWhenLoaded;
  services::Services::Screen().LoadLevelForRoom("SceneB", [&] {
    ++loaded;
    activeWhenLoaded = engine::SceneManager::activeSceneName();
  });
  EXPECT_EQ(TransitionScene::queuedForRoom(), 1u);
  services::Services::Screen().LoadLevel("History", false, false);  // a plain request is dropped
  // Steps single frames and stops once the callback has run; the limit of 200 turns a load that
  // doesn't arrive into a failure instead of an endless loop.
  for (int i = 0; i < 200 && loaded == 0; ++i) scene_.Frames(1);
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(activeWhenLoaded, "SceneB");
  // Leaves time for a late second callback or for the dropped History request to show up, and for
  // the cover to go.
  scene_.Frames(60);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "SceneB");
  EXPECT_EQ(loaded, 1);
  EXPECT_FALSE(TransitionScene::IsActive());
  // A room's load of a scene nobody registered still lets delivery go on.
  services::Services::Screen().LoadLevelForRoom("NoSuchScene", [&] { ++loaded; });
  // No frame has run since the request, so the callback came within the call itself.
  EXPECT_EQ(loaded, 2);
}

TEST_F(ScreensSceneTest, AnUnregisteredSceneIsRefusedBeforeTheCoverShows) {
  EXPECT_FALSE(TransitionScene::LoadLevel("NoSuchScene", false));
  EXPECT_FALSE(TransitionScene::IsActive());
  // The scene's registration is checked before the side effects of a transition, so a refused
  // request costs the player no banner.
  EXPECT_EQ(ads_.bannerDestroyed, 0);
  // The refusal leaves the way free for the next request.
  EXPECT_TRUE(TransitionScene::LoadLevel("SceneA", false));
}

TEST_F(ScreensSceneTest, TitleStartUpClearsTheBootCounterThenTheButtonsWork) {
  // Starts from a nonzero counter, so that the 0 expected below can come only from the title's
  // start-up.
  BootController::SetBootCnt(3);
  engine::SceneManager::LoadScene(std::string(TitleController::kSceneName));
  auto* title = engine::Object::FindWithTag("GameController")->GetComponent<TitleController>();
  ASSERT_NE(title, nullptr);
  // Loading builds the scene, but initialisation needs frames; a caller can't rely on the title
  // being ready straight after LoadScene.
  EXPECT_FALSE(title->initlized);
  scene_.Frames(3);
  EXPECT_TRUE(title->initlized);
  EXPECT_EQ(BootController::bootCnt(), 0);
  EXPECT_TRUE(scene_.Snapshot("title.png"));
  ASSERT_TRUE(scene_.driver->PressButton("UIRoot/Gui/ButtonKiroku"));
  EXPECT_TRUE(TransitionScene::IsActive());
}

// Practice leaves for the lobby scene like every mode; the title never deals a match itself.
TEST_F(ScreensSceneTest, PracticeLeavesForTheLobbySceneNotTheTable) {
  engine::SceneManager::LoadScene(std::string(TitleController::kSceneName));
  scene_.Frames(3);
  // With the table's scene registered, a direct jump to it would succeed and show up as the active
  // scene.
  engine::SceneManager::Register("Game", [] { engine::Object::Create("Table"); });
  // The lobby scene isn't registered yet, so the title stays. The mode is set all the same:
  // Standalone is kept even though the transition was refused.
  TitleController::LoadLobby(services::LobbyMode::Standalone);
  scene_.Frames(60);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), TitleController::kSceneName);
  EXPECT_EQ(lobby::LobbyController::mode(), services::LobbyMode::Standalone);
  // The same call now goes through, which shows that the earlier refusal left no transition
  // blocking the way.
  engine::SceneManager::Register("Lobby", [] { engine::Object::Create("Lobby"); });
  TitleController::LoadLobby(services::LobbyMode::Standalone);
  scene_.Frames(60);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "Lobby");
}

// The boot's own fade: no scene transition object, the scene loaded at once under the fade,
// then the fade goes with its object.
TEST_F(ScreensSceneTest, TheBootFadesToTheTitleByItselfAndGoes) {
  engine::SceneManager::LoadScene("SceneA");
  // Built inactive: the fade waits in the scene until LoadTitle names the next scene and switches
  // its object on.
  TransitionSceneBoot& boot = TransitionSceneBoot::Build();
  EXPECT_FALSE(boot.object().activeSelf());
  BootController::LoadTitle();
  EXPECT_TRUE(boot.object().activeSelf());
  EXPECT_EQ(boot.nextScene(), TitleController::kSceneName);
  // Early in the fade the cover is already partly visible, while the old scene is still the active
  // one.
  scene_.Frames(3);
  EXPECT_FALSE(TransitionScene::IsActive());
  EXPECT_GT(boot.fade->alpha(), 0.0f);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "SceneA");
  // Stops at the frame of the switch, so that the alpha checked below belongs to the covered
  // moment and not to a later stage of fading out.
  for (int i = 0; i < 120 && engine::SceneManager::activeSceneName() != "Title"; ++i)
    scene_.Frames(1);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), TitleController::kSceneName);
  ASSERT_NE(TransitionSceneBoot::Find(), nullptr);  // fading out over the title
  EXPECT_GT(boot.fade->alpha(), 0.5f);
  scene_.Frames(90);
  // Looked up afresh, because the reference taken from Build is no longer valid once the fade's
  // object is gone.
  EXPECT_EQ(TransitionSceneBoot::Find(), nullptr);
}

TEST_F(ScreensSceneTest, SplashThenTheHelpDialogOnTheThirdUnfinishedBoot) {
  // Two unfinished boots are stored, so this one is the third and ShowsBootError(2) holds.
  BootController::SetBootCnt(2);
  engine::SceneManager::LoadScene(std::string(BootController::kSceneName));
  scene_.Frames(30);
  EXPECT_TRUE(scene_.Snapshot("boot_splash.png"));
  // Brings the total to 120 frames, enough for the splash to end and the dialog to open.
  scene_.Frames(90);
  engine::Object* dialog = engine::Object::Find("UIRoot/Gui/DialogBootError");
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(scene_.Snapshot("boot_error_dialog.png"));
  // The counter rises after the dialog is closed, so a boot abandoned at this point leaves 2
  // stored and the next start asks again.
  EXPECT_EQ(BootController::bootCnt(), 2);  // the boot waits for the dialog
  ASSERT_TRUE(scene_.driver->PressButton("UIRoot/Gui/DialogBootError/ButtonClose"));
  scene_.Frames(2);
  // Closing hides the dialog without destroying it, so the pointer found earlier can still be used
  // here.
  EXPECT_FALSE(dialog->activeSelf());
  EXPECT_EQ(BootController::bootCnt(), 3);
}

}  // namespace
}  // namespace daifugo

namespace daifugo {
namespace {

TEST(SaveDataResetTest, EveryPreferenceGoesButTheInstallationsDeviceId) {
  testing::DataFolderScope folder;
  engine::Preferences::SetString(PreferenceKeys::kDeviceId, "device-kept");
  BootController::SetBootCnt(3);
  engine::Preferences::SetInt("someSetting", 7);
  ScreensService().DeleteSaveData();
  // Reads the preferences again, so the checks see what the reset stored and not values left in
  // memory.
  engine::Preferences::Reload();
  EXPECT_EQ(engine::Preferences::GetString(PreferenceKeys::kDeviceId), "device-kept");
  EXPECT_FALSE(engine::Preferences::HasKey("someSetting"));
  EXPECT_EQ(BootController::bootCnt(), 0);
}

TEST(SaveDataResetTest, TheFriendAndBlockListsStayAndTheFriendNoticesGo) {
  testing::DataFolderScope folder;
  // The content doesn't matter, since the test asks just whether the files exist.
  const std::uint8_t bytes[] = {1, 2, 3};
  const struct {
    std::string_view label;
    bool kept;
  } files[] = {{RecordLabels::kFriends, true},
               {RecordLabels::kBlockList, true},
               {RecordLabels::kFriendNotifications, false},
               {RecordLabels::kRuleSets, false}};
  // The files are all written first, so one that is absent afterwards was removed by the reset.
  for (const auto& f : files) SaveManager::Save(f.label, bytes);
  ScreensService().DeleteSaveData();
  for (const auto& f : files) EXPECT_EQ(SaveManager::Exists(f.label), f.kept) << f.label;
}

TEST(SaveDataResetTest, AnInstallationWithoutAnIdStaysWithout) {
  testing::DataFolderScope folder;
  engine::Preferences::SetInt("someSetting", 7);
  ScreensService().DeleteSaveData();
  // HasKey tells an absent entry from an empty one: putting back an id that was not there would
  // leave an entry behind.
  EXPECT_FALSE(engine::Preferences::HasKey(PreferenceKeys::kDeviceId));
}

}  // namespace
}  // namespace daifugo

namespace daifugo {
namespace {

TEST(SupportMailTest, TheIdLineNeverCarriesTheDeviceId) {
  SupportMail::Facts f;
  f.appVersion = "1.0.0";
  f.messageType = "Boot";
  f.deviceModel = "Desktop";
  f.operatingSystem = "Linux";
  f.deviceId = "secret-device-id";
  f.invalidDeviceId = std::string(32, '0');
  f.userName = "たろう";
  f.mailDomain = "example.com";
  // A user code takes precedence over the device id. Without one the id is a digest of the device
  // id, except that a device id equal to invalidDeviceId is printed in the "Invalid Id" form.
  const struct {
    const char* userCode;
    const char* deviceId;
    const char* id;
  } cases[] = {
      {"U123", "secret-device-id", "U123"},
      {"", "secret-device-id", ""},  // a 64-digit digest, checked below
      {"", "00000000000000000000000000000000", "Invalid Id(00000000000000000000000000000000)"},
  };
  for (const auto& c : cases) {
    f.userCode = c.userCode;
    f.deviceId = c.deviceId;
    const std::string id = SupportMail::IdText(f);
    const std::string body = SupportMail::Body(f);
    // The digest row leaves its expected text empty, so it is judged by its length and by the raw
    // id being absent from the whole body.
    if (std::string(c.userCode).empty() && std::string(c.deviceId) == "secret-device-id") {
      EXPECT_EQ(id.size(), 64u);
      EXPECT_EQ(body.find("secret-device-id"), std::string::npos);
    } else {
      EXPECT_EQ(id, c.id);
    }
    // The line breaks on both sides are part of the match, so the id has to stand on a line of its
    // own together with the name.
    EXPECT_NE(body.find("\r\nID:" + id + " Name:たろう\r\npp:u"), std::string::npos) << body;
  }
  // f still holds the values of the last row here; the version and device lines don't depend on
  // the id.
  EXPECT_NE(SupportMail::Body(f).find("Ver:1.0.0 Type:Boot\r\nDevice:Desktop OS:Linux"),
            std::string::npos);
  EXPECT_NE(SupportMail::Body(f).find("※「example.com」から"), std::string::npos);
  EXPECT_EQ(SupportMail::Subject(), "お問い合わせ(Tessaly)");
}

}  // namespace
}  // namespace daifugo
