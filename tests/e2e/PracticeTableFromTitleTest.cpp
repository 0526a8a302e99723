// The whole client in this process against a real game server on loopback: a fresh device
// boots to the title, a finger pulls the lever, the carousel's practice page opens the
// practice lobby and its start button the practice table. There the options window's
// report and exit and the table's rule window are used before the first round; and a robot
// plays a round, the waiting room's result button leads to "GameResult" with the computer
// players, its history and a round's pop-up, and the result's button back to "Title".
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "ads/AdSettings.h"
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
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiFrontEnd.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTestDriver.h"
#include "foundation/Utility.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/TemplateCache.h"
#include "gameserver/GameServerProcess.h"
#include "records/HistoryManager.h"
#include "rules/RuleSet.h"
#include "screens/TransitionScene.h"
#include "screens/config/WindowConfig.h"
#include "screens/records/GameResultController.h"
#include "screens/records/PlayerViewGameResult.h"
#include "screens/rules/ButtonRule.h"
#include "screens/rules/RuleSetStore.h"
#include "screens/rules/RuleView.h"
#include "screens/rules/WindowRule.h"
#include "screens/title/GameModeWindow.h"
#include "screens/title/StartButtonTitle.h"
#include "screens/title/TitleController.h"
#include "server/BugReporter.h"
#include "server/URLDefinition.h"
#include "table/GameControl.h"
#include "table/PracticeSettings.h"
#include "table/TableRobot.h"
#include "table/WaitingRoom.h"

namespace daifugo {
namespace {

class PracticeTableFromTitleTest : public ::testing::Test {
 protected:
  PracticeTableFromTitleTest() : server(serverFolder.path(), testing::kRelaxedLimits) {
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
    runner = std::make_unique<engine::HeadlessRunner>("Boot");
    http = std::make_unique<engine::http::HttpEngineBinding>(runner->app(),
                                                             engine::http::HttpClient::Instance());
    screen = engine::ui::UiFrontEnd::Headless(runner->app());
    screen->ui().SetRenderEachFrame(false);
    driver = std::make_unique<engine::ui::UiTestDriver>(screen->ui());
    pointer = std::make_unique<engine::TestDriver>(*runner);
  }
  ~PracticeTableFromTitleTest() override {
    GameControl::Configure(table::PracticeSettings());
    pointer.reset();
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
  bool RunUntil(const std::function<bool()>& done, double realSeconds) {
    const auto limit =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() >= limit) return false;
      Frames(1);
    }
    return true;
  }
  bool RunUntilScene(std::string_view scene, double realSeconds) {
    const bool reached =
        RunUntil([scene] { return engine::SceneManager::activeSceneName() == scene; }, realSeconds);
    while (TransitionScene::IsActive()) Frames(1);
    Frames(10);
    return reached;
  }
  static bool Shown(const std::string& path) {
    engine::Object* o = engine::Object::Find(path);
    return o != nullptr && o->activeInHierarchy();
  }
  bool Press(const std::string& path) {
    const bool pressed = driver->PressButton(path);
    Frames(20);
    return pressed;
  }
  // A tap at the object would reach it (no cover, dialog or fade over it).
  static bool Reachable(const std::string& path) { return Reachable(engine::Object::Find(path)); }
  static bool Reachable(engine::Object* o) {
    if (o == nullptr || !o->activeInHierarchy()) return false;
    const auto at = engine::ui::UiTestDriver::ScreenPointOf(*o);
    engine::ui::UiCamera* camera = engine::ui::UiCamera::Find(*o);
    return at && camera != nullptr && camera->Raycast(*at) == o;
  }
  bool PressOnceReachable(const std::string& path, double realSeconds = 10) {
    return RunUntil([path] { return Reachable(path); }, realSeconds) && Press(path);
  }
  // Taps a part of the scene's dialog once it is open, checking its question.
  void AnswerDialog(std::string_view question, const std::string& button) {
    Dialog* dialog = TemplateCache::OfScene()->Get<Dialog>();
    ASSERT_TRUE(RunUntil([dialog] { return dialog->isOpen(); }, 5));
    EXPECT_EQ(dialog->messageLabel->text(), question);
    engine::Object* part = dialog->object().FindChild("Window/" + button);
    ASSERT_NE(part, nullptr);
    ASSERT_TRUE(RunUntil([part] { return Reachable(part); }, 5));
    const auto at = engine::ui::UiTestDriver::ScreenPointOf(*part);
    ASSERT_TRUE(at);
    driver->Tap(*at);
    Frames(30);
  }

  // From the boot, through the lever and the carousel's practice page, to the practice
  // lobby's confirm window, and its start to the table.
  void EnterPracticeTable() {
    ASSERT_TRUE(RunUntilScene("Title", 60)) << engine::SceneManager::activeSceneName();
    auto* title = Utility::FindWithTag<TitleController>();
    ASSERT_NE(title, nullptr);
    // A new account is named on the first-boot form; the device's default name is kept.
    const auto formOk = [] {
      engine::Object* form = engine::Object::Find("InputUserInfo");
      return form ? form->FindChild("ButtonOk") : nullptr;
    };
    ASSERT_TRUE(RunUntil([&] { return title->initlized || Reachable(formOk()); }, 20));
    if (!title->initlized) {
      ASSERT_TRUE(PressOnceReachable(formOk()->path()));
    }
    ASSERT_TRUE(RunUntil([title] { return title->initlized; }, 20));
    const auto at = engine::ui::UiTestDriver::ScreenPointOf(title->startButton->object());
    ASSERT_TRUE(at);
    // The pointer queue counts pixels from the top-left.
    const float height = static_cast<float>(screen->ui().display().height());
    const engine::Vec2 from{at->x, height - at->y};
    pointer->Drag(from, {from.x + 400, from.y}, 10);
    Frames(30);
    AnswerDialog(StartButtonTitle::kTutorialOffer, "ButtonNo");
    GameModeWindow* modes = title->gameModeWindow();
    ASSERT_NE(modes, nullptr);
    for (int i = 0; i < 3 && modes->cursorPos != 2; ++i) {
      ASSERT_TRUE(PressOnceReachable("UIRoot/GameModeWindow/Window/ButtonRight"));
      Frames(30);
    }
    ASSERT_EQ(modes->cursorPos, 2);
    ASSERT_TRUE(PressOnceReachable("UIRoot/GameModeWindow/Window/ButtonStart"));
    ASSERT_TRUE(RunUntilScene("Lobby", 20)) << engine::SceneManager::activeSceneName();
    ASSERT_TRUE(PressOnceReachable("UIRoot/Gui/WindowConfirmRule/ButtonStart"));
    ASSERT_TRUE(RunUntilScene("Game", 20)) << engine::SceneManager::activeSceneName();
  }
  WindowConfig* OpenOptions() {
    if (!PressOnceReachable("ButtonConfig")) return nullptr;
    engine::Object* window = engine::Object::Find("UIRoot/WindowConfig");
    return window != nullptr ? window->GetComponent<WindowConfig>() : nullptr;
  }

  testing::TempFolder serverFolder;
  testing::TempFolder clientFolder;
  testing::GameServerProcess server;
  std::unique_ptr<app::CompositionRoot> root;
  std::unique_ptr<engine::HeadlessRunner> runner;
  std::unique_ptr<engine::http::HttpEngineBinding> http;
  std::unique_ptr<engine::ui::UiFrontEnd> screen;
  std::unique_ptr<engine::ui::UiTestDriver> driver;
  std::unique_ptr<engine::TestDriver> pointer;
};

TEST_F(PracticeTableFromTitleTest, BeforeTheFirstRoundReportRuleWindowAndExitLeaveNoResult) {
  ASSERT_NO_FATAL_FAILURE(EnterPracticeTable());

  // The report of the options window adds the table's report with its reason.
  BugReporter::instance().ClearBugReport();
  ASSERT_NE(OpenOptions(), nullptr);
  ASSERT_TRUE(PressOnceReachable("UIRoot/WindowConfig/Window/ButtonReport"));
  Frames(30);
  EXPECT_NE(BugReporter::instance().logBuffer().find(WindowConfig::kReportReason),
            std::string::npos)
      << BugReporter::instance().logBuffer();
  EXPECT_EQ(engine::Object::Find("UIRoot/WindowConfig"), nullptr);

  // The rule window compares the table's rule with a different own rule, read-only.
  DfRule& own = RuleSetStore::Shared().currentRule();
  own.shibari = !own.shibari;
  ASSERT_TRUE(PressOnceReachable("ButtonRule"));
  engine::Object* windowObject = engine::Object::Find("UIRoot/WindowRule");
  ASSERT_NE(windowObject, nullptr);
  RuleView* view = windowObject->GetComponent<WindowRule>()->ruleView;
  EXPECT_FALSE(view->changable());
  EXPECT_EQ(view->button("buttonShibari")->backSpriteName(), ButtonRule::kMismatch);
  EXPECT_EQ(view->button("buttonGame")->backSpriteName(), ButtonRule::kMatch);
  const bool tableShibari = view->rule()->shibari;
  ASSERT_TRUE(PressOnceReachable("UIRoot/WindowRule/View/RuleView/buttonShibari"));
  if (Shown("UIRoot/WindowRuleDetail/Row_shibari/Off")) {
    Press(tableShibari ? "UIRoot/WindowRuleDetail/Row_shibari/Off"
                       : "UIRoot/WindowRuleDetail/Row_shibari/On");
  }
  EXPECT_EQ(view->rule()->shibari, tableShibari);
  if (engine::Object* detail = engine::Object::Find("UIRoot/WindowRuleDetail")) {
    engine::Object::Destroy(detail);
    Frames(2);
  }
  ASSERT_TRUE(PressOnceReachable("UIRoot/WindowRule/ButtonClose"));
  own.shibari = !own.shibari;

  // The exit before any round leaves the table without a result.
  ASSERT_NE(OpenOptions(), nullptr);
  ASSERT_TRUE(PressOnceReachable("UIRoot/WindowConfig/Window/ButtonExit"));
  AnswerDialog(WindowConfig::kExitQuestion, "ButtonYes");
  ASSERT_TRUE(RunUntil([] { return engine::SceneManager::activeSceneName() != "Game"; }, 20));
  RunUntil([] { return !TransitionScene::IsActive(); }, 10);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "Lobby");
  EXPECT_TRUE(HistoryManager::instance()->playDatas.empty());
}

TEST_F(PracticeTableFromTitleTest, ARoundPlayedThenTheResultShowsPlayersHistoryAndTitle) {
  table::PracticeSettings robot;
  robot.robot = true;
  robot.seed = 7;
  GameControl::Configure(robot);
  ASSERT_NO_FATAL_FAILURE(EnterPracticeTable());
  ASSERT_TRUE(RunUntil([] { return !HistoryManager::instance()->playDatas.empty(); }, 120))
      << "no round was recorded";
  // The robot leaves the table to the user, whose waiting room offers the result.
  for (engine::Object* top : engine::Object::Roots())
    for (TableRobot* robotSeat : top->GetComponentsInChildren<TableRobot>(true))
      engine::Object::Destroy(robotSeat);
  // A notice the round left open (the bonus) is read and closed first.
  Dialog* notice = TemplateCache::OfScene()->Get<Dialog>();
  ASSERT_TRUE(RunUntil(
      [notice] { return Reachable("ButtonGotoGameResult") || Reachable(notice->buttonOk.get()); },
      60));
  if (!Reachable("ButtonGotoGameResult")) {
    driver->Tap(*engine::ui::UiTestDriver::ScreenPointOf(*notice->buttonOk));
    Frames(30);
  }
  ASSERT_TRUE(PressOnceReachable("ButtonGotoGameResult", 60));
  AnswerDialog(WaitingRoom::kResultQuestion, "ButtonYes");
  ASSERT_TRUE(RunUntilScene(GameResultController::kSceneName, 30))
      << engine::SceneManager::activeSceneName();

  auto* ctl = engine::Object::Find("GameResultController")->GetComponent<GameResultController>();
  ASSERT_NE(ctl, nullptr);
  ASSERT_TRUE(RunUntil([] { return Shown("UIRoot/WindowPlayers"); }, 10));
  ASSERT_EQ(ctl->players.size(), 4u);
  int computers = 0;
  for (const auto& player : ctl->players) {
    if (PlayerViewGameResult::BadgeSprite(PlayerViewGameResult::GetRelation(player.uniqueId)) ==
        std::string("label_com"))
      ++computers;
  }
  EXPECT_EQ(computers, 3);

  ASSERT_TRUE(PressOnceReachable("UIRoot/WindowPlayers/ButtonNext"));
  EXPECT_EQ(engine::ui::UiTestDriver::ReadLabel("UIRoot/WindowHistory/List/ScrollView/Row0/Round"),
            "Round:1");
  ASSERT_TRUE(PressOnceReachable("UIRoot/WindowHistory/List/ScrollView/Row0/ButtonDetail"));
  ASSERT_NE(engine::Object::Find("UIRoot/WindowPlayDataDetail"), nullptr);
  const std::string header =
      *engine::ui::UiTestDriver::ReadLabel("UIRoot/WindowPlayDataDetail/Header");
  EXPECT_NE(header.find("一人で練習 ROUND:1"), std::string::npos) << header;
  ASSERT_TRUE(PressOnceReachable("UIRoot/WindowPlayDataDetail/ButtonBack"));
  EXPECT_EQ(engine::Object::Find("UIRoot/WindowPlayDataDetail"), nullptr);
  ASSERT_TRUE(PressOnceReachable("UIRoot/WindowHistory/ButtonTitle"));
  ASSERT_TRUE(RunUntilScene("Title", 20)) << engine::SceneManager::activeSceneName();
}

}  // namespace
}  // namespace daifugo
