/*
 * Drives the lesson as a user would, one turn at a time. Each turn of Run advances a frame, looks
 * up the scene's controller again, lets Observe record what the lesson shows and, once the
 * cooldown has run out, lets Act answer whatever is open on screen. Act may run more frames itself
 * while it waits or taps cards. Failed steps and mismatches go through Expect into problems and do
 * not stop the run, so one run can report several of them.
 */
#include "screens/tutorial/TutorialRobot.h"

#include <algorithm>

#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiTestDriver.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/DialogInfomation.h"
#include "foundation/ui/TemplateCache.h"
#include "rules/DfPlayer.h"
#include "screens/tutorial/TutorialController.h"
#include "screens/tutorial/TutorialScript.h"
#include "table/ButtonInGame.h"
#include "table/CardInput.h"
#include "table/FieldStatusView.h"
#include "table/UserInput.h"
#include "table/UserInputProviderAction.h"
#include "table/UserInputProviderSwap.h"

namespace daifugo {
namespace {

using Step = TutorialScript::Step;

// Script rows count from 1, so row 5 is element 4 of its table. A round or row of 0 means that no
// scripted row is active, and the result is then null. The pointer stays valid because the tables
// have static storage.
const TutorialScript::Row* RowOf(const TutorialController& c) {
  if (c.scriptRound == 0 || c.scriptRow == 0) return nullptr;
  auto rows = c.scriptRound == 1 ? TutorialScript::Round1() : TutorialScript::Round2();
  return &rows[static_cast<std::size_t>(c.scriptRow - 1)];
}

std::string Hand(const TutorialController& c, int seat) {
  return TutorialRobot::Names(c.game->players[static_cast<std::size_t>(seat)]->hand);
}

std::string RowKey(const TutorialController& c) {
  return std::to_string(c.scriptRound) + "/" + std::to_string(c.scriptRow);
}

}  // namespace

const std::vector<TutorialRobot::WrongInput>& TutorialRobot::WrongInputs() {
  // Each entry needs cards that seat 0 still holds at that row, or Select reports a missing card:
  // D02 works at row 16 of round 1 because the script plays it only at row 20. Keep to one entry
  // per row, since Act remembers finished wrong inputs by row and would pass over a second one.
  static const std::vector<WrongInput> inputs = {
      {1, 5, "H03", "[FFFF00][♦３][FFFFFF]を\r\n出してください。"},
      {1, 16, "D02", "[FFFF00][パス][FFFFFF]をしてください。"},
      {1, 37, "", "[FFFF00][♠１３,♠２,ジョーカー][FFFFFF]を\r\n出してください。"},
      {2, 13, "S03", "[FFFF00][♦３][FFFFFF]を\r\n出してください。"},
  };
  return inputs;
}

std::string TutorialRobot::Names(const std::vector<const DfCard*>& cards) {
  std::string text;
  for (const DfCard* card : cards) {
    if (!text.empty()) text.push_back(',');
    text += card->ToString();
  }
  return text;
}

// Turns a list from the script into the text Names gives for the same cards in id order. Hands and
// selections can then be compared as plain strings, whatever order the script lists them in.
std::string TutorialRobot::Sorted(std::string_view names) {
  std::vector<const DfCard*> cards = DfCard::GetCards(names);
  std::sort(cards.begin(), cards.end(), DfCard::CompareById);
  return Names(cards);
}

TutorialRobot::TutorialRobot(engine::ui::UiTestDriver& uiDriver, std::function<void(int)> runFrames,
                             std::function<void(const std::string&)> takeSnapshot)
    : driver(uiDriver), frames(std::move(runFrames)), snapshot(std::move(takeSnapshot)) {}

TutorialController* TutorialRobot::Controller() {
  engine::Object* o = engine::Object::FindWithTag("GameController");
  return o ? o->GetComponent<TutorialController>() : nullptr;
}

// maxFrames limits the turns of this loop, not the frames run: a turn in which Act waits 90 frames
// still counts once.
bool TutorialRobot::Run(int maxFrames) {
  for (int frame = 0; frame < maxFrames; ++frame) {
    Frames(1);
    if (engine::SceneManager::activeSceneName() != TutorialController::kSceneName) {
      // Other scenes before the tutorial are waited through. Once it has been entered, a different
      // active scene means the lesson is over.
      if (entered) return true;
      continue;
    }
    entered = true;
    TutorialController* c = Controller();
    if (!c || !c->game) continue;
    // Copied every turn, because the controller can no longer be asked once the scene has changed.
    journal = c->journal;
    Observe(*c);
    // Observe has already run by now, so rows that pass during the cooldown are still recorded.
    if (cooldown > 0) {
      --cooldown;
      continue;
    }
    Act(*c);
  }
  return false;
}

void TutorialRobot::Snapshot(const std::string& name) {
  // The name is remembered even without a callback, and a later request for the same name does
  // nothing.
  if (snapshots.insert(name).second && snapshot) snapshot(name);
}

void TutorialRobot::Expect(bool ok, const std::string& what) {
  if (!ok) problems.push_back(what);
}

bool TutorialRobot::Tap(const engine::Object* object) {
  if (!object) return false;
  const std::optional<engine::Vec2f> p = engine::ui::UiTestDriver::ScreenPointOf(*object);
  if (!p) return false;
  driver.Tap(*p);
  return true;
}

// A point on the card that the cards beside it leave free.
std::optional<engine::Vec2f> TutorialRobot::PointOnCard(TutorialController& c, CardInput* input) {
  engine::Object* root = engine::Object::FindWithTag("UIRoot");
  auto* camera = root ? root->GetComponent<engine::ui::UiCamera>() : nullptr;
  if (!camera) return std::nullopt;
  // Tries 25 points from left to right along the card's middle line, from -48 to 48 in steps of 4,
  // and takes the first where the table's own hit test returns this card and not one lying over
  // it.
  for (float x = -48; x <= 48; x += 4) {
    const engine::Vec3 world = input->object().TransformPoint({x, 0, 0});
    const engine::Vec2f p = camera->WorldToScreenPoint({world.x, world.y});
    if (c.userInput->GetHit(p) == input) return p;
  }
  return std::nullopt;
}

CardInput* TutorialRobot::InputOf(TutorialController& c, const DfCard* card) {
  for (CardInput* i : c.userInput->cardInputs()) {
    if (i->card() == card) return i;
  }
  return nullptr;
}

// Taps the cards that are not selected yet, one by one.
void TutorialRobot::Select(TutorialController& c, std::string_view names) {
  const std::string want = Sorted(names);
  for (const DfCard* card : DfCard::GetCards(names)) {
    // Stops as soon as the selection is complete, so no further tap can change it. Nothing here
    // deselects a card: an unwanted one stays selected and shows up in the comparison at the end.
    if (Names(c.userInput->GetSelectedCards()) == want) break;
    CardInput* input = InputOf(c, card);
    if (!input) return Expect(false, "no card " + card->ToString() + " in the hand");
    if (input->isFocus()) continue;
    const std::optional<engine::Vec2f> p = PointOnCard(c, input);
    if (!p) return Expect(false, "card " + card->ToString() + " cannot be tapped");
    driver.Tap(*p);
    Frames(8);
  }
  const std::string selected = Names(c.userInput->GetSelectedCards());
  Expect(selected == want, RowKey(c) + ": selected " + selected + " instead of " + want);
}

void TutorialRobot::Play(TutorialController& c, std::string_view cards) {
  if (cards.empty()) {
    Expect(Tap(c.userInput->providerAction->buttonPass.get()), RowKey(c) + ": no pass button");
    return;
  }
  Select(c, cards);
  engine::Object* dasu = c.userInput->providerAction->buttonDasu.get();
  if (!dasu || !dasu->activeSelf()) {
    return Expect(false, RowKey(c) + ": no play button for " + std::string(cards));
  }
  Expect(Tap(dasu), RowKey(c) + ": play button not tapped");
}

void TutorialRobot::Observe(TutorialController& c) {
  const std::string key = RowKey(c);
  if (c.fieldStatus) {
    jbackShownByRow[key].insert(c.fieldStatus->jback->object().activeSelf());
    kakumeiShownByRow[key].insert(c.fieldStatus->kakumei->object().activeSelf());
  }
  // The marks above are collected every turn, so a row during which a mark changes ends up with
  // both true and false. What follows runs only when the row has changed since the last
  // observation.
  if (key == lastRowKey) return;
  lastRowKey = key;
  // Row 1 of each round is the deal, so at row 2 the hands should still be exactly as dealt.
  if (key == "1/2" || key == "2/2") {
    const bool first = key == "1/2";
    const auto& deal = first ? TutorialScript::Round1Deal() : TutorialScript::Round2Deal();
    for (int seat = 0; seat < 4; ++seat) {
      const std::string hand = Hand(c, seat);
      const std::string dealt = Sorted(deal[static_cast<std::size_t>(seat)]);
      Expect(hand == dealt, key + " seat " + std::to_string(seat) + " holds " + hand);
    }
    dealChecks.push_back(std::to_string(c.game->cardsAll.size()));
  }
  // Row 5 of round 2 is the exchange, so row 6 is the first to show its outcome.
  if (key == "2/6") {
    for (int seat = 0; seat < 4; ++seat) handsAfterSwap[seat] = Hand(c, seat);
  }
  if (key == "2/26") bgKakumeiAtRow26 = c.fieldStatus->bg->color() == c.fieldStatus->colorBgKakumei;
  // Round 1's result window is also expected while the script round is 0, so the round count and
  // seat 0 being out single out the end of round 2.
  if (key == "0/0" && c.game->roundCount == 2 && !c.game->players[0]->isAlive()) {
    for (int seat = 0; seat < 4; ++seat) round2Ranks[seat] = c.game->players[seat]->rank;
  }
}

void TutorialRobot::Act(TutorialController& c) {
  // Set before anything is decided, so a turn that finds nothing to do also waits six turns before
  // Act looks again.
  cooldown = 6;
  // The checks run in a fixed order and each handled case returns. An open correction comes first
  // because the row beneath it has not changed and would otherwise be played again.
  if (c.templateCache->Exists<Dialog>() && c.templateCache->Get<Dialog>()->isOpen()) {
    Frames(10);
    Snapshot("tutorial_correction.png");
    Expect(Tap(c.templateCache->Get<Dialog>()->buttonOk.get()), "correction not closed");
    return;
  }
  if (engine::Object* result = engine::Object::Find("RoundResultTutorail")) {
    for (int seat = 0; seat < 4; ++seat) round1Ranks[seat] = c.game->players[seat]->rank;
    // The lesson stays with the window.
    const std::size_t before = c.journal.size();
    // A long wait without a tap shows whether the lesson holds still: no new journal entry and no
    // active row.
    Frames(90);
    resultWaited = c.journal.size() == before && c.scriptRound == 0;
    Snapshot("tutorial_round_result.png");
    Expect(Tap(result->FindChild("ButtonNext")), "round result not closed");
    return;
  }
  const TutorialScript::Row* row = RowOf(c);
  if (engine::Object* window = engine::Object::Find("WindowRule")) {
    Frames(20);
    Snapshot("tutorial_rule_window.png");
    Expect(Tap(window->FindChild("ButtonClose")), "rule window not closed");
    return;
  }
  if (row && row->step == Step::RuleButton && !c.windowRule &&
      c.dialogCenter->object().activeSelf()) {
    Frames(30);
    Snapshot("tutorial_rule_button.png");
    Expect(Tap(c.buttonRule.get()), "rule button not tapped");
    return;
  }
  if (c.dialogCenterBig->object().activeSelf()) {
    if (!firstBigTapped) {
      // A tap in the window's first second changes nothing.
      firstBigTapped = true;
      Expect(Tap(c.dialogCenterBig->object().FindChild("Bg")), "big window not tapped");
      Frames(5);
      firstBigSurvived = c.dialogCenterBig->object().activeSelf();
      return;
    }
    // Later large windows are tapped only once the controller is waiting, as the early tap has
    // already been tried on the first one.
    if (!c.waitFlag) return;
    Frames(5);
    Snapshot("tutorial_big_window.png");
    Expect(Tap(c.dialogCenterBig->object().FindChild("Bg")), "big window not tapped");
    return;
  }
  if (c.waitFlag && c.buttonReady && c.buttonReady->object().activeSelf()) {
    Frames(10);
    Snapshot("tutorial_intro.png");
    Expect(Tap(&c.buttonReady->object()), "ready button not tapped");
    return;
  }
  if (!c.userInput->isWaitInput() || !row) return;
  Frames(10);
  const std::string key = RowKey(c);
  if (c.userInput->providerSwap->isOpen()) {
    // True on the first visit only. The wrong pair is offered then, and the right pair when the
    // exchange is still open on the next visit.
    const bool wrong = done.insert("swap").second;
    Select(c, wrong ? kWrongSwap : kRightSwap);
    if (!wrong) Snapshot("tutorial_exchange.png");
    Expect(Tap(c.userInput->providerSwap->buttonKoukan.get()), "exchange button not tapped");
    return;
  }
  if (!c.userInput->providerAction->isOpen()) return;
  if (key == "1/5") Snapshot("tutorial_arrow.png");
  if (key == "2/26") Snapshot("tutorial_revolution.png");
  for (const WrongInput& w : WrongInputs()) {
    // The insert comes last in the condition, so the key is stored only at rows that have a wrong
    // input. At row 5 of round 1 the first visit plays H03; the next finds the key present and
    // falls through to the scripted D3.
    if (w.round == c.scriptRound && w.row == c.scriptRow && done.insert(key).second) {
      Play(c, w.cards);
      return;
    }
  }
  // Play takes an empty list as the pass button, so the script's "pass" is translated here.
  Play(c, row->move == "pass" ? "" : row->move);
}

}  // namespace daifugo
