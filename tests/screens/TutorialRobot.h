#pragma once
// A robot that plays the scripted lesson through the real "Tutorial" scene the way a user
// would: it taps the ready button, dismisses each large window, makes every scripted move with
// taps on the cards and the table buttons, makes one wrong input of each kind first, opens and
// closes the rule window and closes the round result. It records what the lesson showed, and
// ExpectScriptedLesson checks that against the script.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiTestDriver.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/DialogInfomation.h"
#include "rules/DfCard.h"
#include "rules/DfPlayer.h"
#include "screens/tutorial/TutorialController.h"
#include "screens/tutorial/TutorialScript.h"
#include "table/CardInput.h"
#include "table/FieldStatusView.h"
#include "table/UserInput.h"
#include "table/UserInputProviderAction.h"
#include "table/UserInputProviderSwap.h"

namespace daifugo::testing {

inline std::string Names(const std::vector<const DfCard*>& cards) {
  std::string text;
  for (const DfCard* card : cards) {
    if (!text.empty()) text.push_back(',');
    text += card->ToString();
  }
  return text;
}

// The cards of a list of names, in card order.
inline std::string Sorted(std::string_view names) {
  std::vector<const DfCard*> cards = DfCard::GetCards(names);
  std::sort(cards.begin(), cards.end(), DfCard::CompareById);
  return Names(cards);
}

// One wrong input of a kind, made once at its row before the right one.
struct WrongInput {
  int round, row;
  const char* cards;  // empty: the pass button
  const char* correction;
};
inline const WrongInput kWrongInputs[] = {
    {1, 5, "H03", "[FFFF00][♦３][FFFFFF]を\r\n出してください。"},
    {1, 16, "D02", "[FFFF00][パス][FFFFFF]をしてください。"},
    {1, 37, "", "[FFFF00][♠１３,♠２,ジョーカー][FFFFFF]を\r\n出してください。"},
    {2, 13, "S03", "[FFFF00][♦３][FFFFFF]を\r\n出してください。"},
};
inline const char* kWrongSwap = "H04,S03";
inline const char* kSwapCorrection = "[FFFF00][♥４,♦５][FFFFFF]を\r\n選んでください。";

class TutorialRobot {
 public:
  using Step = TutorialScript::Step;

  TutorialRobot(engine::ui::UiTestDriver& uiDriver, std::function<void(int)> runFrames,
                std::function<void(const std::string&)> takeSnapshot = nullptr)
      : driver(uiDriver), frames(std::move(runFrames)), snapshot(std::move(takeSnapshot)) {}

  // Plays from the tutorial's start until another scene is active; false when maxFrames ran
  // first.
  bool Run(int maxFrames);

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

  void Frames(int n) { frames(n); }
  void Snapshot(const std::string& name) {
    if (snapshots.insert(name).second) {
      if (snapshot) snapshot(name);
    }
  }
  bool Tap(const engine::Object* object) {
    if (!object) return false;
    const std::optional<engine::Vec2f> p = engine::ui::UiTestDriver::ScreenPointOf(*object);
    if (!p) return false;
    driver.Tap(*p);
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
      driver.Tap(*p);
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

  void Act(TutorialController& c);
  void Observe(TutorialController& c);

  engine::ui::UiTestDriver& driver;
  std::function<void(int)> frames;
  std::function<void(const std::string&)> snapshot;
  std::set<std::string> snapshots;  // the pictures taken, by name
  std::set<std::string> done;       // wrong inputs made, windows handled
  std::vector<std::string> journal;
  int cooldown = 0;
  bool firstBigTapped = false;
  bool firstBigSurvived = false;
  std::string lastRowKey;
  bool entered = false;
  std::map<std::string, std::set<bool>> jbackShownByRow;  // by "round/row"
  std::map<std::string, std::set<bool>> kakumeiShownByRow;
  std::vector<std::string> dealChecks;
  std::string handsAfterSwap[4];
  DfGame::Rank round1Ranks[4] = {};
  DfGame::Rank round2Ranks[4] = {};
  bool resultWaited = false;
  bool bgKakumeiAtRow26 = false;
};

inline bool TutorialRobot::Run(int maxFrames) {
  for (int frame = 0; frame < maxFrames; ++frame) {
    Frames(1);
    if (engine::SceneManager::activeSceneName() != TutorialController::kSceneName) {
      if (entered) return true;
      continue;
    }
    entered = true;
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
  return false;
}

inline void TutorialRobot::Observe(TutorialController& c) {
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

inline void TutorialRobot::Act(TutorialController& c) {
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

using Step = TutorialScript::Step;

// Rows with a line in the journal: "row R N" opens a row, the lines after it belong to it.
inline std::vector<std::string> RowsWith(const std::vector<std::string>& journal,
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

inline std::vector<std::string> Lines(const std::vector<std::string>& journal,
                                      const std::string& prefix) {
  std::vector<std::string> lines;
  for (const std::string& line : journal) {
    if (line.rfind(prefix, 0) == 0) lines.push_back(line);
  }
  return lines;
}

using Rows = std::vector<std::string>;

using Rows = std::vector<std::string>;

// What a lesson played by the robot must have shown, row for row.
inline void ExpectScriptedLesson(TutorialRobot& robot) {
  EXPECT_TRUE(Lines(robot.journal, "error").empty()) << Lines(robot.journal, "error").front();
  EXPECT_EQ(Lines(robot.journal, "deal"), (Rows{"deal 40", "deal 23"}));
  EXPECT_EQ(robot.dealChecks.size(), 2u);
  EXPECT_EQ(RowsWith(robot.journal, "arrow", Step::Deal, true),
            (Rows{"1/5", "1/11", "1/16", "2/35"}));
  EXPECT_EQ(RowsWith(robot.journal, "clear", Step::Action, false),
            (Rows{"1/24", "1/32", "1/40", "2/16", "2/21", "2/25", "2/33"}));

  // Effects after their card animation, at their rows only.
  EXPECT_EQ(Lines(robot.journal, "effect"),
            (Rows{"effect JBACK on", "effect HATIGIRI", "effect KAKUMEI on"}));
  EXPECT_EQ(RowsWith(robot.journal, "effect", Step::Action, false), (Rows{"2/8", "2/21", "2/22"}));
  for (int row = 1; row <= 38; ++row) {
    const std::string key = "2/" + std::to_string(row);
    const std::set<bool>& jback = robot.jbackShownByRow[key];
    if (row >= 9 && row <= 15) {
      EXPECT_EQ(jback, std::set<bool>{true}) << key;
    }
    if (row < 8 || row > 16) {
      EXPECT_EQ(jback.count(true), 0u) << key;
    }
    const std::set<bool>& kakumei = robot.kakumeiShownByRow[key];
    if (row >= 23 && row <= 37) {
      EXPECT_EQ(kakumei, std::set<bool>{true}) << key;
    }
    if (row < 22) {
      EXPECT_EQ(kakumei.count(true), 0u) << key;
    }
  }
  for (int row = 1; row <= 44; ++row) {
    EXPECT_EQ(robot.jbackShownByRow["1/" + std::to_string(row)].count(true), 0u) << row;
  }
  EXPECT_TRUE(robot.bgKakumeiAtRow26);

  // The corrections, one per kind of wrong input.
  Rows corrections;
  for (const WrongInput& w : kWrongInputs)
    corrections.push_back(std::string("correction ") + w.correction);
  corrections.insert(corrections.begin() + 3, std::string("correction ") + kSwapCorrection);
  EXPECT_EQ(Lines(robot.journal, "correction"), corrections);
  EXPECT_TRUE(robot.firstBigTapped);
  EXPECT_TRUE(robot.firstBigSurvived) << "a tap in the big window's first second closed it";

  const std::string afterSwap[4] = {"S03,D03,D06,H07,S08,D11,C02,H02,D02,S02,JK1",
                                    "C05,S06,D07,H13", "C03,S05,C06,H06", "H03,H04,D05,C07"};
  for (int seat = 0; seat < 4; ++seat) {
    EXPECT_EQ(robot.handsAfterSwap[seat], Sorted(afterSwap[seat])) << seat;
  }
  using Rank = DfGame::Rank;
  const Rank ranks1[4] = {Rank::DAIFUGO, Rank::FUGO, Rank::HINMIN, Rank::DAIHINMIN};
  const Rank ranks2[4] = {Rank::DAIFUGO, Rank::DAIHINMIN, Rank::FUGO, Rank::HINMIN};
  for (int seat = 0; seat < 4; ++seat) {
    EXPECT_EQ(robot.round1Ranks[seat], ranks1[seat]) << seat;
    EXPECT_EQ(robot.round2Ranks[seat], ranks2[seat]) << seat;
  }
  EXPECT_EQ(RowsWith(robot.journal, "finish 0 ", Step::Deal, true), (Rows{"1/41", "2/36"}));
  EXPECT_TRUE(robot.resultWaited);
}

}  // namespace daifugo::testing
