// The scripted lesson: its texts, its move notation, the hint arrow's timing, and whole runs
// through the real "Tutorial" scene on the virtual clock by a robot that plays like a user
// (taps on cards and buttons), makes one wrong input of each kind, and checks what the lesson
// shows against the script.
#include <gtest/gtest.h>

#include <algorithm>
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
#include "online/LobbyController.h"
#include "rules/DfAI.h"
#include "rules/DfCard.h"
#include "rules/DfPlayer.h"
#include "screens/TransitionScene.h"
#include "screens/tutorial/RoundResultTutorail.h"
#include "screens/tutorial/TutorialArrow.h"
#include "screens/tutorial/TutorialController.h"
#include "screens/tutorial/TutorialScript.h"
#include "server/DataFolderScope.h"
#include "server/UiScene.h"
#include "services/Ads.h"
#include "services/Services.h"
#include "table/CardInput.h"
#include "table/FieldStatusView.h"
#include "table/UserInput.h"
#include "table/UserInputProviderAction.h"
#include "table/UserInputProviderSwap.h"

namespace daifugo {
namespace {

using Step = TutorialScript::Step;

std::string Names(const std::vector<const DfCard*>& cards) {
  std::string text;
  for (const DfCard* card : cards) {
    if (!text.empty()) text.push_back(',');
    text += card->ToString();
  }
  return text;
}

std::string Sorted(std::string_view names) {
  std::vector<const DfCard*> cards = DfCard::GetCards(names);
  std::sort(cards.begin(), cards.end(), DfCard::CompareById);
  return Names(cards);
}

// ---- texts and moves ----

TEST(TutorialTextTest, BracketedWordsAreDrawnYellow) {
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
    DfMeld meld;
    EXPECT_EQ(TutorialController::ResolveMove(*player, c.move, ai, meld), c.action) << c.move;
    EXPECT_EQ(Names(meld.cards.ToVector()), c.cards) << c.move;
  }
}

TEST_F(TutorialMoveTest, AutoAsksTheComputerPlayerAndOtherSetsAreRefused) {
  game.playerCurrent = player;
  DfMeld meld;
  EXPECT_EQ(TutorialController::ResolveMove(*player, "auto", ai, meld), DfGame::Action::MELD);
  EXPECT_FALSE(meld.cards.empty());
  const char* refused[] = {"D3,H4", "S01", "H03,C07", "C03"};
  for (const char* move : refused) {
    try {
      TutorialController::ResolveMove(*player, move, ai, meld);
      ADD_FAILURE() << move << " was accepted";
    } catch (const std::runtime_error& e) {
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
      EXPECT_EQ(row.number, ++n);
      if (row.step != Step::Action || row.move == "pass") continue;
      const std::size_t seat = static_cast<std::size_t>(row.seat);
      std::string dealt = Sorted((*deal)[seat]);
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
  TutorialArrowTest() {
    TutorialArrow::EnsureRegistered();
    target = engine::Object::Create("Target", scene.uiRootObject);
    target->SetLocalEulerAngles({0, 0, 12});
  }
  TutorialArrow* Make(TutorialArrow::Type type) {
    auto* arrow = engine::Templates::Instantiate<TutorialArrow>(TutorialArrow::kTemplate, target);
    arrow->Init(type);
    scene.Frames(1);
    return arrow;
  }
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
  Touch();
  EXPECT_FALSE(pass->shown());
  EXPECT_TRUE(rule->shown());
}

// ---- whole lessons through the scene ----

struct RecordingAds : services::Ads {
  void SetVisible(bool visible) override { visibleCalls.push_back(visible); }
  std::vector<bool> visibleCalls;
};

// One wrong input of a kind, made once at its row before the right one.
struct WrongInput {
  int round, row;
  const char* cards;  // empty: the pass button
  const char* correction;
};
const WrongInput kWrongInputs[] = {
    {1, 5, "H03", "[FFFF00][♦３][FFFFFF]を\r\n出してください。"},
    {1, 16, "D02", "[FFFF00][パス][FFFFFF]をしてください。"},
    {1, 37, "", "[FFFF00][♠１３,♠２,ジョーカー][FFFFFF]を\r\n出してください。"},
    {2, 13, "S03", "[FFFF00][♦３][FFFFFF]を\r\n出してください。"},
};
const char* kWrongSwap = "H04,S03";
const char* kSwapCorrection = "[FFFF00][♥４,♦５][FFFFFF]を\r\n選んでください。";

class TutorialSceneTest : public ::testing::Test {
 protected:
  static constexpr int kMaxFrames = 30 * 60 * 30;

  TutorialSceneTest() {
    services::Services::Install(&ads);
    engine::SceneManager::Register(std::string(TutorialController::kSceneName),
                                   TutorialController::BuildScene);
    engine::SceneManager::Register("Title", [] { engine::Object::Create("TitleStub"); });
    engine::SceneManager::Register("Config", [] { engine::Object::Create("ConfigStub"); });
  }
  ~TutorialSceneTest() override {
    TutorialController::fromSceneConfig = false;
    services::Services::UninstallAll();
  }

  static TutorialController* Controller() {
    engine::Object* o = engine::Object::FindWithTag("GameController");
    return o ? o->GetComponent<TutorialController>() : nullptr;
  }
  static const TutorialScript::Row* RowOf(const TutorialController& c) {
    if (c.scriptRound == 0 || c.scriptRow == 0) return nullptr;
    auto rows = c.scriptRound == 1 ? TutorialScript::Round1() : TutorialScript::Round2();
    return &rows[static_cast<std::size_t>(c.scriptRow - 1)];
  }
  static std::string Hand(const TutorialController& c, int seat) {
    return Names(c.game->players[static_cast<std::size_t>(seat)]->hand);
  }

  void Frames(int n) { scene.Frames(n); }
  void Snapshot(const std::string& name) {
    if (snapshots.insert(name).second) {
      scene.ui->Render();
      EXPECT_TRUE(scene.Snapshot(name)) << name;
    }
  }
  bool Tap(const engine::Object* object) {
    if (!object) return false;
    const std::optional<engine::Vec2f> p = engine::ui::UiTestDriver::ScreenPointOf(*object);
    if (!p) return false;
    scene.driver->Tap(*p);
    return true;
  }
  // A point on the card that the cards beside it leave free.
  std::optional<engine::Vec2f> PointOnCard(TutorialController& c, CardInput* input) {
    auto* camera = engine::Object::FindWithTag("UIRoot")->GetComponent<engine::ui::UiCamera>();
    for (float x = -48; x <= 48; x += 4) {
      const engine::Vec3 world = input->object().TransformPoint({x, 0, 0});
      const engine::Vec2f p = camera->WorldToScreenPoint({world.x, world.y});
      if (c.userInput->GetHit(p) == input) return p;
    }
    return std::nullopt;
  }
  CardInput* InputOf(TutorialController& c, const DfCard* card) {
    for (CardInput* i : c.userInput->cardInputs()) {
      if (i->card() == card) return i;
    }
    return nullptr;
  }
  // Taps the cards that are not selected yet, one by one.
  void Select(TutorialController& c, std::string_view names) {
    const std::string want = Sorted(names);
    for (const DfCard* card : DfCard::GetCards(names)) {
      if (Names(c.userInput->GetSelectedCards()) == want) break;
      CardInput* input = InputOf(c, card);
      ASSERT_NE(input, nullptr) << card->ToString();
      if (input->isFocus()) continue;
      const std::optional<engine::Vec2f> p = PointOnCard(c, input);
      ASSERT_TRUE(p.has_value()) << card->ToString();
      scene.driver->Tap(*p);
      Frames(8);
    }
    EXPECT_EQ(Names(c.userInput->GetSelectedCards()), want) << c.scriptRound << "/" << c.scriptRow;
  }
  void Play(TutorialController& c, std::string_view cards) {
    if (cards.empty()) {
      EXPECT_TRUE(Tap(c.userInput->providerAction->buttonPass.get()));
      return;
    }
    Select(c, cards);
    engine::Object* dasu = c.userInput->providerAction->buttonDasu.get();
    ASSERT_TRUE(dasu && dasu->activeSelf()) << cards;
    EXPECT_TRUE(Tap(dasu));
  }

  // Plays the lesson like a user until a scene other than the tutorial is loaded.
  void RunLesson();
  void Act(TutorialController& c);
  void Observe(TutorialController& c);

  testing::DataFolderScope folder;
  testing::UiScene scene;
  RecordingAds ads;
  std::set<std::string> snapshots;
  std::set<std::string> done;  // wrong inputs made, windows handled
  std::vector<std::string> journal;
  int cooldown = 0;
  int bigOpenFrames = 0;
  bool firstBigTapped = false;
  bool firstBigSurvived = false;
  std::string lastRowKey;
  std::map<std::string, std::set<bool>> jbackShownByRow;
  std::map<std::string, std::set<bool>> kakumeiShownByRow;
  std::vector<std::string> dealChecks;
  std::string handsAfterSwap[4];
  DfGame::Rank round1Ranks[4] = {};
  DfGame::Rank round2Ranks[4] = {};
  bool resultWaited = false;
  bool bgKakumeiAtRow26 = false;
  bool bgNormalAfterRound = false;
};

void TutorialSceneTest::RunLesson() {
  // Frames are drawn only for the pictures.
  scene.ui->SetRenderEachFrame(false);
  engine::SceneManager::LoadScene(std::string(TutorialController::kSceneName));
  for (int frame = 0; frame < kMaxFrames; ++frame) {
    Frames(1);
    const std::string scene = engine::SceneManager::activeSceneName();
    if (scene != TutorialController::kSceneName) return;
    TutorialController* c = Controller();
    if (!c || !c->game) continue;
    journal = c->journal;
    Observe(*c);
    if (cooldown > 0) {
      --cooldown;
      continue;
    }
    Act(*c);
  }
  ADD_FAILURE() << "the lesson did not end";
}

void TutorialSceneTest::Observe(TutorialController& c) {
  const std::string key = std::to_string(c.scriptRound) + "/" + std::to_string(c.scriptRow);
  if (c.fieldStatus) {
    jbackShownByRow[key].insert(c.fieldStatus->jback->object().activeSelf());
    kakumeiShownByRow[key].insert(c.fieldStatus->kakumei->object().activeSelf());
  }
  if (key == lastRowKey) return;
  lastRowKey = key;
  if (key == "1/2" || key == "2/2") {
    const bool first = key == "1/2";
    const auto& deal = first ? TutorialScript::Round1Deal() : TutorialScript::Round2Deal();
    std::string line = std::to_string(c.game->cardsAll.size());
    for (int seat = 0; seat < 4; ++seat) {
      EXPECT_EQ(Hand(c, seat), Sorted(deal[static_cast<std::size_t>(seat)])) << key << " " << seat;
    }
    dealChecks.push_back(line);
  }
  if (key == "2/6") {
    for (int seat = 0; seat < 4; ++seat) handsAfterSwap[seat] = Hand(c, seat);
  }
  if (key == "2/26") bgKakumeiAtRow26 = c.fieldStatus->bg->color() == c.fieldStatus->colorBgKakumei;
  if (key == "0/0" && c.game->roundCount == 2 && !c.game->players[0]->isAlive()) {
    for (int seat = 0; seat < 4; ++seat) round2Ranks[seat] = c.game->players[seat]->rank;
  }
}

void TutorialSceneTest::Act(TutorialController& c) {
  cooldown = 6;
  if (c.templateCache->Exists<Dialog>() && c.templateCache->Get<Dialog>()->isOpen()) {
    Frames(10);
    Snapshot("tutorial_correction.png");
    EXPECT_TRUE(Tap(c.templateCache->Get<Dialog>()->buttonOk.get()));
    return;
  }
  if (engine::Object* result = engine::Object::Find("RoundResultTutorail")) {
    for (int seat = 0; seat < 4; ++seat) round1Ranks[seat] = c.game->players[seat]->rank;
    // The lesson stays with the window.
    const std::size_t before = c.journal.size();
    Frames(90);
    resultWaited = c.journal.size() == before && c.scriptRound == 0;
    Snapshot("tutorial_round_result.png");
    EXPECT_TRUE(Tap(result->FindChild("ButtonNext")));
    return;
  }
  const TutorialScript::Row* row = RowOf(c);
  if (engine::Object* window = engine::Object::Find("WindowRule")) {
    Frames(20);
    Snapshot("tutorial_rule_window.png");
    EXPECT_TRUE(Tap(window->FindChild("ButtonClose")));
    return;
  }
  if (row && row->step == Step::RuleButton && !c.windowRule &&
      c.dialogCenter->object().activeSelf()) {
    Frames(30);
    Snapshot("tutorial_rule_button.png");
    EXPECT_TRUE(Tap(c.buttonRule.get()));
    return;
  }
  if (c.dialogCenterBig->object().activeSelf()) {
    if (!firstBigTapped) {
      // A tap in the window's first second changes nothing.
      firstBigTapped = true;
      EXPECT_TRUE(Tap(c.dialogCenterBig->object().FindChild("Bg")));
      Frames(5);
      firstBigSurvived = c.dialogCenterBig->object().activeSelf();
      return;
    }
    if (!c.waitFlag) return;
    Frames(5);
    Snapshot("tutorial_big_window.png");
    EXPECT_TRUE(Tap(c.dialogCenterBig->object().FindChild("Bg")));
    return;
  }
  if (c.waitFlag && c.buttonReady && c.buttonReady->object().activeSelf()) {
    Frames(10);
    Snapshot("tutorial_intro.png");
    EXPECT_TRUE(Tap(&c.buttonReady->object()));
    return;
  }
  if (!c.userInput->isWaitInput() || !row) return;
  Frames(10);
  const std::string key = std::to_string(c.scriptRound) + "/" + std::to_string(c.scriptRow);
  if (c.userInput->providerSwap->isOpen()) {
    const bool wrong = done.insert("swap").second;
    Select(c, wrong ? kWrongSwap : "D05,H04");
    if (!wrong) Snapshot("tutorial_exchange.png");
    EXPECT_TRUE(Tap(c.userInput->providerSwap->buttonKoukan.get()));
    return;
  }
  if (!c.userInput->providerAction->isOpen()) return;
  if (key == "1/5") Snapshot("tutorial_arrow.png");
  if (key == "2/26") Snapshot("tutorial_revolution.png");
  for (const WrongInput& w : kWrongInputs) {
    if (w.round == c.scriptRound && w.row == c.scriptRow && done.insert(key).second) {
      Play(c, w.cards);
      return;
    }
  }
  Play(c, row->move == "pass" ? "" : row->move);
}

// Rows with a line in the journal: "row R N" opens a row, the lines after it belong to it.
std::vector<std::string> RowsWith(const std::vector<std::string>& journal,
                                  const std::string& prefix, Step onlyStep, bool anyStep) {
  std::vector<std::string> rows;
  int round = 0, row = 0;
  for (const std::string& line : journal) {
    if (line.rfind("row ", 0) == 0) {
      std::sscanf(line.c_str(), "row %d %d", &round, &row);
      continue;
    }
    if (line.rfind(prefix, 0) != 0 || round == 0) continue;
    auto rowsOf = round == 1 ? TutorialScript::Round1() : TutorialScript::Round2();
    const Step step = rowsOf[static_cast<std::size_t>(row - 1)].step;
    if (anyStep || step == onlyStep || (onlyStep == Step::Action && step == Step::ActionUser)) {
      rows.push_back(std::to_string(round) + "/" + std::to_string(row));
    }
  }
  return rows;
}

std::vector<std::string> Lines(const std::vector<std::string>& journal, const std::string& prefix) {
  std::vector<std::string> lines;
  for (const std::string& line : journal) {
    if (line.rfind(prefix, 0) == 0) lines.push_back(line);
  }
  return lines;
}

using Rows = std::vector<std::string>;

TEST_F(TutorialSceneTest, ALessonFromTheTitlePlaysBothRoundsAsScriptedAndReturnsToTheTitle) {
  if (!testing::UiScene::HasFont()) GTEST_SKIP() << "no font";
  RunLesson();
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "Title");
  EXPECT_TRUE(Lines(journal, "error").empty()) << Lines(journal, "error").front();
  EXPECT_EQ(engine::Preferences::GetInt(TutorialController::KEY_WITCHED), 1);
  EXPECT_EQ(LobbyController::mode(), services::LobbyMode::Standalone);
  ASSERT_FALSE(ads.visibleCalls.empty());
  EXPECT_FALSE(ads.visibleCalls.front()) << "the top banner is hidden";

  EXPECT_EQ(Lines(journal, "deal"), (Rows{"deal 40", "deal 23"}));
  EXPECT_EQ(dealChecks.size(), 2u);
  EXPECT_EQ(RowsWith(journal, "arrow", Step::Deal, true), (Rows{"1/5", "1/11", "1/16", "2/35"}));
  EXPECT_EQ(RowsWith(journal, "clear", Step::Action, false),
            (Rows{"1/24", "1/32", "1/40", "2/16", "2/21", "2/25", "2/33"}));

  // Effects after their card animation, at their rows only.
  EXPECT_EQ(Lines(journal, "effect"),
            (Rows{"effect JBACK on", "effect HATIGIRI", "effect KAKUMEI on"}));
  EXPECT_EQ(RowsWith(journal, "effect", Step::Action, false), (Rows{"2/8", "2/21", "2/22"}));
  for (int row = 1; row <= 38; ++row) {
    const std::string key = "2/" + std::to_string(row);
    const std::set<bool>& jback = jbackShownByRow[key];
    if (row >= 9 && row <= 15) {
      EXPECT_EQ(jback, std::set<bool>{true}) << key;
    }
    if (row < 8 || row > 16) {
      EXPECT_EQ(jback.count(true), 0u) << key;
    }
    const std::set<bool>& kakumei = kakumeiShownByRow[key];
    if (row >= 23 && row <= 37) {
      EXPECT_EQ(kakumei, std::set<bool>{true}) << key;
    }
    if (row < 22) {
      EXPECT_EQ(kakumei.count(true), 0u) << key;
    }
  }
  for (int row = 1; row <= 44; ++row) {
    EXPECT_EQ(jbackShownByRow["1/" + std::to_string(row)].count(true), 0u) << row;
  }
  EXPECT_TRUE(bgKakumeiAtRow26);

  // The corrections, one per kind of wrong input.
  Rows corrections;
  for (const WrongInput& w : kWrongInputs)
    corrections.push_back(std::string("correction ") + w.correction);
  corrections.insert(corrections.begin() + 3, std::string("correction ") + kSwapCorrection);
  EXPECT_EQ(Lines(journal, "correction"), corrections);
  EXPECT_TRUE(firstBigTapped);
  EXPECT_TRUE(firstBigSurvived) << "a tap in the big window's first second closed it";

  const std::string afterSwap[4] = {"S03,D03,D06,H07,S08,D11,C02,H02,D02,S02,JK1",
                                    "C05,S06,D07,H13", "C03,S05,C06,H06", "H03,H04,D05,C07"};
  for (int seat = 0; seat < 4; ++seat) {
    EXPECT_EQ(handsAfterSwap[seat], Sorted(afterSwap[seat])) << seat;
  }
  using Rank = DfGame::Rank;
  const Rank ranks1[4] = {Rank::DAIFUGO, Rank::FUGO, Rank::HINMIN, Rank::DAIHINMIN};
  const Rank ranks2[4] = {Rank::DAIFUGO, Rank::DAIHINMIN, Rank::FUGO, Rank::HINMIN};
  for (int seat = 0; seat < 4; ++seat) {
    EXPECT_EQ(round1Ranks[seat], ranks1[seat]) << seat;
    EXPECT_EQ(round2Ranks[seat], ranks2[seat]) << seat;
  }
  EXPECT_EQ(RowsWith(journal, "finish 0 ", Step::Deal, true), (Rows{"1/41", "2/36"}));
  EXPECT_TRUE(resultWaited);
  EXPECT_EQ(snapshots.size(), 9u);
}

TEST_F(TutorialSceneTest, ALessonFromTheOptionsReturnsToTheOptions) {
  if (!testing::UiScene::HasFont()) GTEST_SKIP() << "no font";
  TutorialController::fromSceneConfig = true;
  snapshots.insert("tutorial_intro.png");  // one lesson's pictures are enough
  RunLesson();
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "Config");
  EXPECT_TRUE(Lines(journal, "error").empty());
}

TEST_F(TutorialSceneTest, TheIntrosExitButtonLeavesAtOnceAndTheLessonCountsAsSeen) {
  engine::SceneManager::LoadScene(std::string(TutorialController::kSceneName));
  Frames(20);
  TutorialController* c = Controller();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(engine::Preferences::GetInt(TutorialController::KEY_WITCHED), 1);
  ASSERT_TRUE(c->buttonExitRoom->object().activeSelf());
  EXPECT_TRUE(Tap(&c->buttonExitRoom->object()));
  Frames(60);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "Title");
}

}  // namespace
}  // namespace daifugo
