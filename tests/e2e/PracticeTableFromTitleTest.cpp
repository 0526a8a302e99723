// The whole client in this process against a real game server on loopback: a fresh device
// boots to the title, a finger pulls the lever, the carousel's practice page opens the
// practice lobby and its start button the practice table. There the options window's
// report and exit and the table's rule window are used before the first round; and a robot
// plays a round, whose result window's exit leads to "GameResult" with the computer players,
// its history and a round's pop-up, and the result's button back to "Title".
#include <gtest/gtest.h>

#include <string>

#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiTestDriver.h"
#include "foundation/Utility.h"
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
#include "support/TitleClientFixture.h"
#include "table/GameControl.h"
#include "table/PracticeSettings.h"
#include "table/RoundResult.h"
#include "table/TableRobot.h"

namespace daifugo {
namespace {

class PracticeTableFromTitleTest : public testing::TitleClientFixture {
 protected:
  ~PracticeTableFromTitleTest() override { GameControl::Configure(table::PracticeSettings()); }

  // From the boot, through the lever and the carousel's practice page, to the practice
  // lobby's confirm window, and its start to the table.
  void EnterPracticeTable() {
    ASSERT_NO_FATAL_FAILURE(ReachTitle());
    ASSERT_NO_FATAL_FAILURE(PullLever());
    ASSERT_NO_FATAL_FAILURE(AnswerDialog(StartButtonTitle::kTutorialOffer, "ButtonNo"));
    auto* title = Utility::FindWithTag<TitleController>();
    ASSERT_NE(title, nullptr);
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
  // The exit button of the open round result window, or none.
  static engine::Object* RoundResultExit() {
    for (engine::Object* top : engine::Object::Roots())
      for (RoundResult* window : top->GetComponentsInChildren<RoundResult>(false))
        for (engine::ui::Button* button :
             window->object().GetComponentsInChildren<engine::ui::Button>(false))
          if (button->object().name() == "ButtonExit") return &button->object();
    return nullptr;
  }
  WindowConfig* OpenOptions() {
    if (!PressOnceReachable("ButtonConfig")) return nullptr;
    engine::Object* window = engine::Object::Find("UIRoot/WindowConfig");
    return window != nullptr ? window->GetComponent<WindowConfig>() : nullptr;
  }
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
  ASSERT_NO_FATAL_FAILURE(AnswerDialog(WindowConfig::kExitQuestion, "ButtonYes"));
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
  // The user takes the seat back at the first round's result and leaves the match there.
  ASSERT_TRUE(RunUntil([] { return RoundResultExit() != nullptr; }, 120))
      << "no round result was shown";
  for (engine::Object* top : engine::Object::Roots())
    for (TableRobot* robotSeat : top->GetComponentsInChildren<TableRobot>(true))
      engine::Object::Destroy(robotSeat);
  ASSERT_TRUE(RunUntil([] { return Reachable(RoundResultExit()); }, 30));
  ASSERT_TRUE(Press(RoundResultExit()->path()));
  ASSERT_NO_FATAL_FAILURE(AnswerDialog(RoundResult::kExitQuestion, "ButtonYes"));
  EXPECT_FALSE(HistoryManager::instance()->playDatas.empty());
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
