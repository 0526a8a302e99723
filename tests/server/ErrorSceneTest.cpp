/*
 * Drives the error scene as a user would: a static ErrorController call requests it, a few frames
 * let it load, and the tests then read labels or press buttons by object path. The services the
 * scene calls are replaced by recorders that write to one shared log, so leaving for another level
 * shows up as a log entry and not as a scene change. Network traffic goes through the engine's
 * HTTP client to a local server that answers each request with success. Data folder and client
 * state are set up afresh for each test.
 */
#include <gtest/gtest.h>

#include "CannedAnswer.h"
#include "CannedHttpServer.h"
#include "ClientReset.h"
#include "DataFolderScope.h"
#include "UiScene.h"
#include "engine/SceneManager.h"
#include "engine/http/HttpClient.h"
#include "engine/http/HttpEngineBinding.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/FoundationTemplates.h"
#include "foundation/ui/TemplateCache.h"
#include "server/BugReporter.h"
#include "server/ErrorController.h"
#include "services/AbsentAds.h"
#include "services/AbsentOnlinePlay.h"
#include "services/AbsentRecords.h"
#include "services/AbsentScreens.h"
#include "services/Ads.h"
#include "services/OnlinePlay.h"
#include "services/Records.h"
#include "services/ScopedService.h"
#include "services/Screens.h"

namespace daifugo {
namespace {

using Mode = ErrorController::Mode;

// One log for all recorders of a test. Has ignores order and repetition, and entries stay until
// the test ends, so a match may come from an earlier step.
struct Calls {
  std::vector<std::string> log;
  void Add(std::string what) { log.push_back(std::move(what)); }
  bool Has(const std::string& what) const {
    return std::find(log.begin(), log.end(), what) != log.end();
  }
};

struct RecordingScreens : services::AbsentScreens {
  explicit RecordingScreens(Calls& c) : calls(c) {}
  void LoadLevel(const std::string& next, bool, bool) override { calls.Add("LoadLevel " + next); }
  void MailToSupport(const std::string& kind) override { calls.Add("Mail " + kind); }
  Calls& calls;
};
struct RecordingOnline : services::AbsentOnlinePlay {
  explicit RecordingOnline(Calls& c) : calls(c) {}
  void Disconnect() override { calls.Add("Disconnect"); }
  void DestroyInstance() override { calls.Add("DestroyInstance"); }
  Calls& calls;
};
struct RecordingRecords : services::AbsentRecords {
  explicit RecordingRecords(Calls& c) : calls(c) {}
  void ClearResumeData() override { calls.Add("ClearResumeData"); }
  Calls& calls;
};
struct RecordingAds : services::AbsentAds {
  explicit RecordingAds(Calls& c) : calls(c) {}
  void DestroyBannerKestrel() override { calls.Add("DestroyBannerKestrel"); }
  Calls& calls;
};

class ErrorSceneTest : public ::testing::Test {
 protected:
  // The order matters: the reset needs the server's address and uninstalls all services, so the
  // recorders go in after it. The bug reporter is reloaded last, when the empty data folder is in
  // place, so that no report from another test is pending.
  void SetUp() override {
    server_ =
        std::make_unique<testing::CannedHttpServer>([](const std::string&, const std::string&) {
          return testing::CannedHttpServer::Reply{200, testing::OkAnswer()};
        });
    testing::ResetClientState(server_->base(), "device-for-errors");
    services::Services::Install(&screens_);
    services::Services::Install(&online_);
    services::Services::Install(&records_);
    services::Services::Install(&ads_);
    FoundationTemplates::EnsureRegistered();
    engine::SceneManager::Register(std::string(ErrorController::kSceneName),
                                   ErrorController::BuildScene);
    BugReporter::instance().ReloadForTesting();
  }
  // The installed services are pointers to members of this fixture, so they are withdrawn before
  // those members are destroyed.
  void TearDown() override {
    services::Services::UninstallAll();
    BugReporter::instance().ReloadForTesting();
  }

  // Null until the requested scene has been built, so call Frames first.
  ErrorController* Controller() {
    engine::Object* o = engine::Object::Find("ErrorController");
    return o ? o->GetComponent<ErrorController>() : nullptr;
  }
  // A button that is missing and one that is inactive both count as not shown.
  bool Shown(const char* button) {
    engine::Object* o = engine::Object::Find(std::string("UIRoot/Window/") + button);
    return o != nullptr && o->activeSelf();
  }
  void Frames(int n) { scene_.Frames(n); }

  // Declared first, so the folder exists before the other members are built and is removed after
  // they are gone.
  testing::DataFolderScope folder_;
  std::unique_ptr<testing::CannedHttpServer> server_;
  testing::UiScene scene_;
  engine::http::HttpEngineBinding http_{*scene_.app, engine::http::HttpClient::Instance()};
  // Must stay above the recorders, which keep a reference to it.
  Calls calls_;
  RecordingScreens screens_{calls_};
  RecordingOnline online_{calls_};
  RecordingRecords records_{calls_};
  RecordingAds ads_{calls_};
};

TEST_F(ErrorSceneTest, EachModeShowsItsButtons) {
  struct Case {
    std::function<void()> enter;
    Mode mode;
    std::vector<const char*> shown;
  };
  const std::vector<Case> cases = {
      {[] { ErrorController::LoadLevelInGame("x"); },
       Mode::TitleOrResume,
       {"ButtonTitle", "ButtonResume"}},
      {[] { ErrorController::LoadLevelInLobby(std::string_view("x")); },
       Mode::Title,
       {"ButtonTitle"}},
      {[] { ErrorController::LoadLevelExit("x", true); },
       Mode::ExitGameAndSupport,
       {"ButtonExit", "ButtonMail"}},
      {[] { ErrorController::LoadLevelExit("x", false); }, Mode::ExitGame, {"ButtonExit"}},
      {[] { ErrorController::LoadLevelVersionup(); }, Mode::Versionup, {"ButtonVersionup"}},
  };
  const char* all[] = {"ButtonTitle", "ButtonResume", "ButtonExit", "ButtonVersionup",
                       "ButtonMail"};
  for (const Case& c : cases) {
    // Without leaving first, the next request would be ignored, since the first failure wins while
    // the scene is in use.
    ErrorController::Leave();
    c.enter();
    Frames(2);
    ASSERT_NE(Controller(), nullptr);
    EXPECT_EQ(ErrorController::mode(), c.mode);
    for (const char* button : all) {
      // Checked for all five buttons, so a button that wrongly appears fails the test as much as
      // one that is missing.
      const bool want = std::find_if(c.shown.begin(), c.shown.end(), [&](const char* s) {
                          return std::string(s) == button;
                        }) != c.shown.end();
      EXPECT_EQ(Shown(button), want) << button << " in mode " << static_cast<int>(c.mode);
    }
  }
  EXPECT_TRUE(calls_.Has("DestroyBannerKestrel"));
  EXPECT_TRUE(calls_.Has("DestroyInstance"));
}

// The number 1043 becomes the generic message with "[1043]" on its own line. The exit request that
// follows changes neither the mode nor the text.
TEST_F(ErrorSceneTest, OnlyTheFirstOfTwoFailuresInOneFrameIsShown) {
  ErrorController::LoadLevelInLobby(1043);
  ErrorController::LoadLevelExit("later", true);
  Frames(2);
  EXPECT_EQ(ErrorController::mode(), Mode::Title);
  EXPECT_EQ(engine::ui::UiTestDriver::ReadLabel("UIRoot/Window/Message"),
            "通信エラーが発生しました。\n[1043]");
}

// The message is set by the request itself, so no frame has to run. Empty text selects the generic
// one, and on a carrier connection the created message gains a hint to use Wi-Fi if the speed is
// limited.
TEST_F(ErrorSceneTest, GenericExitMessageAndTheCarrierHint) {
  ErrorController::LoadLevelExit("", false);
  EXPECT_EQ(ErrorController::errorMessage(), "通信エラーが発生しました。\r\nアプリを終了します。");
  ErrorController::Leave();
  testing::EditDevice([](ClientDevice& d) { d.reachability = "ReachableViaCarrierDataNetwork"; });
  EXPECT_EQ(
      ErrorController::CreateErrorMessage(),
      "通信エラーが発生しました。\n通信状態をご確認ください。\r\n通信速度が制限されている場合は\r\nWi-Fiをご利用ください。");
}

TEST_F(ErrorSceneTest, TitleFromAGameDropsTheResumeMarkAndChangesScene) {
  ErrorController::LoadLevelInGame("");
  Frames(2);
  ASSERT_TRUE(scene_.driver->PressButton("UIRoot/Window/ButtonTitle"));
  EXPECT_TRUE(calls_.Has("ClearResumeData"));
  EXPECT_TRUE(calls_.Has("Disconnect"));
  EXPECT_TRUE(calls_.Has("LoadLevel Title"));
  // The recorder only logs LoadLevel, so the error scene is still there and its second button can
  // be pressed too.
  ASSERT_TRUE(scene_.driver->PressButton("UIRoot/Window/ButtonResume"));
  EXPECT_TRUE(calls_.Has("LoadLevel Lobby"));
}

TEST_F(ErrorSceneTest, WithoutNetworkTheSceneStaysAndSaysSo) {
  ErrorController::LoadLevelInLobby(std::string_view("切断されました。"));
  Frames(2);
  // The network is lost after the scene is up, which shows that reachability is read at the press
  // and not when the scene loads.
  testing::EditDevice([](ClientDevice& d) { d.reachability = "NotReachable"; });
  ASSERT_TRUE(scene_.driver->PressButton("UIRoot/Window/ButtonTitle"));
  EXPECT_FALSE(calls_.Has("ClearResumeData"));  // not a game: nothing to drop
  EXPECT_FALSE(calls_.Has("LoadLevel Title"));
  Dialog* dialog = Controller()->object().GetComponent<TemplateCache>()->Get<Dialog>();
  EXPECT_TRUE(dialog->isOpen());
  EXPECT_EQ(dialog->messageLabel->text(), "通信出来ません。\r\n通信状態をご確認ください。");
  Frames(10);
  EXPECT_TRUE(scene_.Snapshot("error_scene_no_network.png"));
}

// Texts containing 禁止行為 give the kind "Ban", the plain server error gives "Error". The button
// derives the kind from the message on display.
TEST_F(ErrorSceneTest, SupportMailKindFollowsTheServersBanWording) {
  EXPECT_EQ(ErrorController::MailKind("禁止行為が確認されました。"), "Ban");
  EXPECT_EQ(ErrorController::MailKind("サーバーでエラーが発生しました。"), "Error");
  ErrorController::LoadLevelExit("禁止行為のため利用できません。", true);
  Frames(2);
  ASSERT_TRUE(scene_.driver->PressButton("UIRoot/Window/ButtonMail"));
  EXPECT_TRUE(calls_.Has("Mail Ban"));
  EXPECT_TRUE(ErrorController::loaded());  // the user stays on the scene
  EXPECT_TRUE(scene_.Snapshot("error_scene_support.png"));
}

TEST_F(ErrorSceneTest, APendingBugReportIsUploadedWhenTheSceneStarts) {
  BugReporter::instance().AddLog("crash before", "", engine::LogType::Error);
  ErrorController::LoadLevelExit("", true);
  // The upload depends on the server's thread, so the number of frames isn't fixed. The loop stops
  // once the report is gone and gives up after 300 frames.
  for (int i = 0; i < 300 && BugReporter::instance().hasReport(); ++i) Frames(1);
  EXPECT_FALSE(BugReporter::instance().hasReport());
  // Exactly one request: the report is sent once, and the scene asks the server for nothing else.
  ASSERT_EQ(server_->paths().size(), 1u);
  EXPECT_EQ(server_->paths()[0], "/index.php/exec_bugreport");
}

// Loading another scene clears the loaded state without a call to Leave, so a later failure can
// open the error scene again.
TEST_F(ErrorSceneTest, LeavingTheSceneTakesTheNextRequestAgain) {
  ErrorController::LoadLevelVersionup();
  Frames(2);
  engine::SceneManager::Register("Elsewhere", [] { engine::Object::Create("Other"); });
  engine::SceneManager::LoadScene("Elsewhere");
  Frames(2);
  EXPECT_FALSE(ErrorController::loaded());
}

}  // namespace
}  // namespace daifugo
