// The scripted lesson: its texts, its move notation, the hint arrow's timing, and whole runs
// through the real "Tutorial" scene on the virtual clock by a robot that plays like a user
// (taps on cards and buttons), makes one wrong input of each kind, and checks what the lesson
// shows against the script.
#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/Object.h"
#include "engine/Preferences.h"
#include "engine/SceneManager.h"
#include "engine/Templates.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiTestDriver.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/DialogInfomation.h"
#include "foundation/ui/TemplateCache.h"
#include "online/CurrentLobbyMode.h"
#include "rules/DfAI.h"
#include "rules/DfCard.h"
#include "rules/DfPlayer.h"
#include "screens/ScreensService.h"
#include "screens/TransitionScene.h"
#include "screens/TutorialRobot.h"
#include "screens/config/WindowConfig.h"
#include "screens/tutorial/RoundResultTutorail.h"
#include "screens/tutorial/TutorialArrow.h"
#include "screens/tutorial/TutorialController.h"
#include "screens/tutorial/TutorialScript.h"
#include "server/DataFolderScope.h"
#include "server/UiScene.h"
#include "services/AbsentAds.h"
#include "services/AbsentRecords.h"
#include "services/Ads.h"
#include "services/Records.h"
#include "services/RoundRecord.h"
#include "services/ScopedService.h"
#include "services/Services.h"
#include "table/CardInput.h"
#include "table/FieldStatusView.h"
#include "table/UserInput.h"
#include "table/UserInputProviderAction.h"
#include "table/UserInputProviderSwap.h"

namespace daifugo {
namespace {

using Step = TutorialScript::Step;

using testing::Names;
using testing::Sorted;

// ---- texts and moves ----

TEST(TutorialTextTest, BracketedWordsAreDrawnYellow) {
  // Each bracket is replaced by itself, with no pairing: an opening one gets the yellow code in
  // front, a closing one the white code behind. So "][" becomes "][FFFFFF]" followed by
  // "[FFFF00][", and text without brackets, or empty text, comes back unchanged.
  const struct {
    const char* message;
    const char* shown;
  } cases[] = {
      {"[パス]をしてください。", "[FFFF00][パス][FFFFFF]をしてください。"},
      {"[♥４,♦５]", "[FFFF00][♥４,♦５][FFFFFF]"},
      {"no brackets", "no brackets"},
      {"][", "][FFFFFF][FFFF00]["},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(TutorialController::HilightCardText(c.message), c.shown);
}

TEST(TutorialTextTest, CardsAreWrittenWithSuitSymbolsAndFullWidthNumbers) {
  // The zero that pads a card name is dropped (D03 gives ３), the ace is written as １, and both
  // jokers share one word, so the text alone does not tell JK1 from JK2.
  const struct {
    const char* card;
    const char* text;
  } cases[] = {{"D03", "♦３"},   {"S10", "♠１０"},      {"H01", "♥１"},       {"C02", "♣２"},
               {"S13", "♠１３"}, {"JK1", "ジョーカー"}, {"JK2", "ジョーカー"}};
  for (const auto& c : cases) {
    EXPECT_EQ(TutorialController::CardToString(DfCard::GetCard(c.card)), c.text) << c.card;
  }
  EXPECT_EQ(TutorialController::CardsToString(DfCard::GetCards("S13,S02,JK1")),
            "♠１３,♠２,ジョーカー");
}

class TutorialMoveTest : public ::testing::Test {
 protected:
  TutorialMoveTest() {
    // The hand that init leaves is emptied with a predicate that accepts every card, then replaced
    // by nine known cards. The tests below depend on exactly this hand: it holds H03, H04 and H05
    // as well as a pair of sevens, but neither S01 nor C03.
    game.init(DfRule(), 0);
    player = game.players.front().get();
    player->init(game.rule);
    player->RemoveHand([](const DfCard*) { return true; });
    player->AddHand(DfCard::GetCards("H03,D03,H04,H05,C07,H07,S13,S02,JK1"));
    ai.Reset(&game, player, DfAI::Type::None);
  }
  DfGame game;
  DfPlayer* player = nullptr;
  DfAI ai;
};

TEST_F(TutorialMoveTest, ScriptedMovesBecomeMeldsOfTheHandOrPasses) {
  // A card may be written with or without its zero, "pass" in either case, and the cards in any
  // order: H5,H3,H4 yields H03,H04,H05. The joker named between S13 and S2 still comes last,
  // because the meld is compared in card order.
  const struct {
    const char* move;
    DfGame::Action action;
    const char* cards;  // the meld's cards in card order
  } cases[] = {
      {"D3", DfGame::Action::MELD, "D03"},
      {"D03", DfGame::Action::MELD, "D03"},
      {"C7,H7", DfGame::Action::MELD, "C07,H07"},
      {"H5,H3,H4", DfGame::Action::MELD, "H03,H04,H05"},
      {"S13,JK1,S2", DfGame::Action::MELD, "S13,S02,JK1"},
      {"JK1", DfGame::Action::MELD, "JK1"},
      {"pass", DfGame::Action::PASS, ""},
      {"PASS", DfGame::Action::PASS, ""},
  };
  for (const auto& c : cases) {
    // A new meld for each case keeps the cards of one move out of the next, so the empty list
    // expected for a pass really comes from that pass.
    DfMeld meld;
    EXPECT_EQ(TutorialController::ResolveMove(*player, c.move, ai, meld), c.action) << c.move;
    EXPECT_EQ(Names(meld.cards.ToVector()), c.cards) << c.move;
  }
}

TEST_F(TutorialMoveTest, AutoAsksTheComputerPlayerAndOtherSetsAreRefused) {
  // The player is made the one to move before "auto" is resolved. Which meld the computer player
  // picks is left open; only that it is a meld with cards is checked.
  game.playerCurrent = player;
  DfMeld meld;
  EXPECT_EQ(TutorialController::ResolveMove(*player, "auto", ai, meld), DfGame::Action::MELD);
  EXPECT_FALSE(meld.cards.empty());
  // These fail for two different reasons: D3,H4 and H03,C07 are cards of the hand that form no
  // meld, while S01 and C03 are not in the hand at all.
  const char* refused[] = {"D3,H4", "S01", "H03,C07", "C03"};
  for (const char* move : refused) {
    try {
      TutorialController::ResolveMove(*player, move, ai, meld);
      ADD_FAILURE() << move << " was accepted";
    } catch (const std::runtime_error& e) {
      // rfind with position 0 matches only at the start, so this is a prefix test: the message
      // must name the refused move and then the hand, whose listing is left open.
      EXPECT_EQ(std::string(e.what()).rfind(std::string("actionStr=") + move + ", hand=", 0), 0u)
          << e.what();
    }
  }
}

TEST(TutorialScriptTest, TheRowsAreNumberedAndEveryMeldIsInItsSeatsDeal) {
  const std::pair<const TutorialScript::Deal*, std::span<const TutorialScript::Row>> rounds[] = {
      {&TutorialScript::Round1Deal(), TutorialScript::Round1()},
      {&TutorialScript::Round2Deal(), TutorialScript::Round2()}};
  EXPECT_EQ(TutorialScript::Round1().size(), 44u);
  EXPECT_EQ(TutorialScript::Round2().size(), 38u);
  // What the exchange before round 2 gives seats 1 to 3.
  const char* received[] = {"", "H13", "C03", "H04,D05"};
  for (const auto& [deal, rows] : rounds) {
    int n = 0;
    for (const TutorialScript::Row& row : rows) {
      // Numbers must run 1, 2, 3 and so on without gaps or repeats, starting again at 1 for the
      // second round.
      EXPECT_EQ(row.number, ++n);
      // Only rows that play cards can be checked against a deal; other steps and passes name none.
      if (row.step != Step::Action || row.move == "pass") continue;
      const std::size_t seat = static_cast<std::size_t>(row.seat);
      std::string dealt = Sorted((*deal)[seat]);
      // The received cards are added without a comma. That is enough here, because the check below
      // only searches for a card's three-character name anywhere in the string.
      if (deal == rounds[1].first) dealt.append(received[seat]);
      for (const DfCard* card : DfCard::GetCards(row.move)) {
        EXPECT_NE(dealt.find(card->ToString()), std::string::npos) << row.number << " " << row.move;
      }
    }
  }
}

// ---- the arrow ----

class TutorialArrowTest : public ::testing::Test {
 protected:
  // The template must be registered before Make can instantiate it. The target is tilted by 12
  // degrees so that the tests can see the arrow turn back by the same amount: 12 plus -12 is
  // upright.
  TutorialArrowTest() {
    TutorialArrow::EnsureRegistered();
    target = engine::Object::Create("Target", scene.uiRootObject);
    target->SetLocalEulerAngles({0, 0, 12});
  }
  // Init chooses the clip and the behaviour by type, and one frame runs before the arrow is handed
  // out, so the tests read a state that has been updated at least once.
  TutorialArrow* Make(TutorialArrow::Type type) {
    auto* arrow = engine::Templates::Instantiate<TutorialArrow>(TutorialArrow::kTemplate, target);
    arrow->Init(type);
    scene.Frames(1);
    return arrow;
  }
  // Press and release each get a frame of their own, so a touch takes two frames of the virtual
  // clock. It lands near the screen corner, since the arrow reacts to a touch as such.
  void Touch() {
    scene.ui->input().InjectDown({20, 20});
    scene.Frames(1);
    scene.ui->input().InjectUp({20, 20});
    scene.Frames(1);
  }

  testing::UiScene scene;
  engine::Object* target = nullptr;
};

TEST_F(TutorialArrowTest, ACardArrowHidesAtATouchAndComesBackAfterMoreThanThreeIdleSeconds) {
  TutorialArrow* arrow = Make(TutorialArrow::Type::Card);
  EXPECT_EQ(arrow->clip(), TutorialArrow::kClipDrag);
  EXPECT_FLOAT_EQ(arrow->object().localEulerAngles().z, -12) << "upright over a tilted card";
  EXPECT_TRUE(arrow->shown());
  Touch();
  EXPECT_FALSE(arrow->shown());
  scene.Frames(89);  // 2.97 s without input after the touch
  EXPECT_FALSE(arrow->shown());
  // Without this restart the arrow would be back long before the next check, since 89 + 2 + 88
  // frames is almost six seconds. With it, 88 frames are 2.93 s and still too few, and the four
  // added below make 3.07 s.
  Touch();  // a touch starts the count again
  scene.Frames(88);
  EXPECT_FALSE(arrow->shown());
  scene.Frames(4);
  EXPECT_TRUE(arrow->shown());
}

TEST_F(TutorialArrowTest, ButtonArrowsTapAndOnlyThePassArrowHides) {
  TutorialArrow* pass = Make(TutorialArrow::Type::ButtonPass);
  TutorialArrow* rule = Make(TutorialArrow::Type::ButtonRule);
  EXPECT_EQ(pass->clip(), TutorialArrow::kClipTap);
  EXPECT_EQ(rule->clip(), TutorialArrow::kClipTap);
  EXPECT_FLOAT_EQ(rule->rootArrow->localEulerAngles().z, 90);
  // Both arrows live in the same scene and get the same touch, so the difference below comes from
  // their type alone.
  Touch();
  EXPECT_FALSE(pass->shown());
  EXPECT_TRUE(rule->shown());
}

// ---- whole lessons through the scene ----

struct RecordingAds : services::AbsentAds {
  // Calls are kept in order, so a test can ask what the first one was and not just how the banner
  // ended up.
  void SetVisible(bool visible) override { visibleCalls.push_back(visible); }
  std::vector<bool> visibleCalls;
};

class TutorialSceneTest : public ::testing::Test {
 protected:
  // The limit for a whole lesson in frames: 30 frames a second for 30 minutes, or 54000. A lesson
  // that gets stuck then fails the test and does not hang it.
  static constexpr int kMaxFrames = 30 * 60 * 30;

  // The lesson's scene is built by its real builder, while the two scenes it can return to are
  // stubs with a single object. The tests only ask for the name of the active scene, so nothing
  // more is needed there.
  TutorialSceneTest() {
    services::Services::Install(&ads);
    engine::SceneManager::Register(std::string(TutorialController::kSceneName),
                                   TutorialController::BuildScene);
    engine::SceneManager::Register("Title", [] { engine::Object::Create("TitleStub"); });
    engine::SceneManager::Register("Config", [] { engine::Object::Create("ConfigStub"); });
  }
  // The origin flag is static and would send the next test's lesson back to the options. The
  // services are uninstalled here because the body of a destructor runs before the members, and so
  // before ads is destroyed.
  ~TutorialSceneTest() override {
    TutorialController::fromSceneConfig = false;
    services::Services::UninstallAll();
  }

  // Gives null when no object carries the tag or when the tagged one has no lesson controller, so
  // callers assert the result before using it.
  static TutorialController* Controller() {
    engine::Object* o = engine::Object::FindWithTag("GameController");
    return o ? o->GetComponent<TutorialController>() : nullptr;
  }
  void Frames(int n) { scene.Frames(n); }
  // False means that nothing was tapped, either because the object is null or because it has no
  // point on the screen.
  bool Tap(const engine::Object* object) {
    const std::optional<engine::Vec2f> p =
        object ? engine::ui::UiTestDriver::ScreenPointOf(*object) : std::nullopt;
    if (p) scene.driver->Tap(*p);
    return p.has_value();
  }
  void RunLesson() {
    // Frames are drawn only for the pictures.
    scene.ui->SetRenderEachFrame(false);
    engine::SceneManager::LoadScene(std::string(TutorialController::kSceneName));
    EXPECT_TRUE(robot.Run(kMaxFrames)) << "the lesson did not end";
  }

  // The order of the members matters: the folder is in place before the scene is built and
  // outlives it, and the robot comes last because it takes the scene's driver and calls back into
  // the scene.
  testing::DataFolderScope folder;
  testing::UiScene scene;
  RecordingAds ads;
  testing::TutorialRobot robot{*scene.driver, [this](int n) { scene.Frames(n); },
                               [this](const std::string& name) {
                                 // RunLesson turns off drawing for ordinary frames, so the picture
                                 // has to be rendered here right before it is saved.
                                 scene.ui->Render();
                                 EXPECT_TRUE(scene.Snapshot(name)) << name;
                               }};
};

TEST_F(TutorialSceneTest, ALessonFromTheTitlePlaysBothRoundsAsScriptedAndReturnsToTheTitle) {
  if (!testing::UiScene::HasFont()) GTEST_SKIP() << "no font";
  RunLesson();
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "Title");
  EXPECT_EQ(engine::Preferences::GetInt(TutorialController::KEY_WITCHED), 1);
  EXPECT_EQ(CurrentLobbyMode::mode(), services::LobbyMode::Standalone);
  // This has to stop the test, since front() on an empty vector is undefined.
  ASSERT_FALSE(ads.visibleCalls.empty());
  EXPECT_FALSE(ads.visibleCalls.front()) << "the top banner is hidden";
  testing::ExpectScriptedLesson(robot);
  EXPECT_EQ(robot.snapshots.size(), 9u);
}

TEST_F(TutorialSceneTest, ALessonFromTheOptionsReturnsToTheOptions) {
  if (!testing::UiScene::HasFont()) GTEST_SKIP() << "no font";
  // Set before the scene is loaded, so the lesson knows its origin from its first frame.
  TutorialController::fromSceneConfig = true;
  robot.snapshot = nullptr;  // one lesson's pictures are enough
  RunLesson();
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "Config");
  testing::ExpectScriptedLesson(robot);
}

TEST_F(TutorialSceneTest, TheIntrosExitButtonLeavesAtOnceAndTheLessonCountsAsSeen) {
  engine::SceneManager::LoadScene(std::string(TutorialController::kSceneName));
  Frames(20);
  TutorialController* c = Controller();
  ASSERT_NE(c, nullptr);
  // The lesson is already marked as seen while the intro is showing, before the exit button is
  // tapped, so leaving early does not change that.
  EXPECT_EQ(engine::Preferences::GetInt(TutorialController::KEY_WITCHED), 1);
  ASSERT_TRUE(c->buttonExitRoom->object().activeSelf());
  EXPECT_TRUE(Tap(&c->buttonExitRoom->object()));
  Frames(60);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "Title");
}

struct OneRound : services::RoundRecord {
  std::vector<Player> players() const override { return {}; }
};
// One recorded game is present, which gives the exit a result it could wrongly go to. The list
// points at the member round, so this object must outlive whoever reads it.
struct RecordedRounds : services::AbsentRecords {
  std::vector<const services::RoundRecord*> PlayDatas() const override { return {&round}; }
  OneRound round;
};

// The options window over the lesson asks the tutorial's question, and Yes goes back where the
// lesson came from, never to the result of a game recorded before it.
TEST_F(TutorialSceneTest, TheOptionsWindowAsksTheTutorialsQuestionAndYesLeavesTheLesson) {
  if (!testing::UiScene::HasFont()) GTEST_SKIP() << "no font";
  ScreensService screens;
  RecordedRounds records;
  // The scoped installs are declared after the services they install, so they end first and no
  // destroyed object stays installed.
  const services::ScopedService<services::Screens> installedScreens(screens);
  const services::ScopedService<services::Records> installedRecords(records);
  // With this stub registered, a wrong turn to the result would show as the active scene's name in
  // the last check.
  engine::SceneManager::Register("GameResult", [] { engine::Object::Create("ResultStub"); });
  TutorialController::fromSceneConfig = true;
  engine::SceneManager::LoadScene(std::string(TutorialController::kSceneName));
  Frames(20);
  ASSERT_TRUE(scene.driver->PressButton("UIRoot/Buttons/ButtonConfig"));
  Frames(15);
  engine::Object* window = engine::Object::Find("UIRoot/WindowConfig");
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->FindChild("Window/ButtonReport")->activeSelf());
  ASSERT_TRUE(scene.driver->PressButton("UIRoot/WindowConfig/Window/ButtonExit"));
  Frames(15);
  Dialog* dialog = TemplateCache::OfScene()->Get<Dialog>();
  ASSERT_TRUE(dialog->isOpen());
  // The dialog shows the question after the bracket colouring, so the expected text goes through
  // the same function.
  EXPECT_EQ(dialog->messageLabel->text(),
            TutorialController::HilightCardText(WindowConfig::kTutorialExitQuestion));
  EXPECT_TRUE(scene.Snapshot("tutorial_exit_question.png"));
  dialog->OnButtonYes();
  Frames(90);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "Config");
}

// The lesson's errors: each says that a script does not fit its deal.
TEST_F(TutorialSceneTest, AScriptThatDoesNotFitItsDealRaisesTheControllersErrors) {
  engine::SceneManager::LoadScene(std::string(TutorialController::kSceneName));
  Frames(5);
  TutorialController* c = Controller();
  ASSERT_NE(c, nullptr);
  // Turns a call into the text of its exception, or "no error" when nothing is thrown, so each
  // case below is one comparison of strings.
  const auto message = [](const std::function<void()>& run) {
    try {
      run();
    } catch (const std::exception& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  // An error inside a task is kept by the task, so frames are run until it is done and the error
  // is then thrown again to be read. After 300 frames, ten seconds, the wait ends, and a task
  // still running counts as "no error".
  const auto taskMessage = [&](const engine::Task& task) {
    for (int i = 0; i < 300 && !task.isDone(); ++i) Frames(1);
    if (!task.failed()) return std::string("no error");
    return message([&task] { std::rethrow_exception(task.error()); });
  };
  // A card in two hands.
  c->dealCardsStr = {"H03,D03", "S04", "H03", "C05"};
  EXPECT_EQ(message([c] { c->ProsessGame(DfGame::Phase::INIT_ROUND); }), "confrict card=H03");

  // A move of a seat whose turn it is not, then cards that are no meld of the hand.
  auto fresh = [c] {
    // The players are sorted by id because the deal is matched by position: string i belongs to
    // seat i. The scripted deal also overwrites the faulty one from the case above before the
    // round is started.
    c->game->init(c->game->rule, c);
    std::sort(c->game->players.begin(), c->game->players.end(),
              [](const auto& a, const auto& b) { return a->id < b->id; });
    const auto& deal = TutorialScript::Round1Deal();
    std::copy(deal.begin(), deal.end(), c->dealCardsStr.begin());
    c->ProsessGame(DfGame::Phase::START_ROUND);
  };
  fresh();
  // The round opens with seat 0 to move, so a move for seat 2 is refused with both numbers in the
  // message, even though it is only a pass.
  EXPECT_EQ(taskMessage(c->TutorialAction(2, "pass")), "playerIndex=2, playerIndexCurrent=0");
  fresh();
  EXPECT_EQ(taskMessage(c->TutorialAction(0, "D3,H4")).rfind("actionStr=D3,H4, hand=[H03,D03,", 0),
            0u);
  // A target phase the engine never reaches while the turn waits for an answer.
  c->nextAction = DfGame::Action::THINKING;
  EXPECT_EQ(message([c] { c->ProsessGame(DfGame::Phase::END_GAME); }), "cnt=102");
}

}  // namespace
}  // namespace daifugo
