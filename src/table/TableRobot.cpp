/*
 * Plays the user's seat from Update, with at most one touch event a frame. The order is fixed:
 * lift a finger that is down, wait out the settle frames, close an open message, press ready, and
 * only then answer the waiting input. Plan runs when a new provider comes up and leaves its choice
 * in want_; NextPoint compares that choice with the current selection on each call and returns the
 * next point to tap, so a tap that had no effect is tried again. Where no point is found, nothing
 * is tapped in that frame.
 */
#include "table/TableRobot.h"

#include <algorithm>

#include "engine/Object.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTestDriver.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/TemplateCache.h"
#include "services/OnlinePlay.h"
#include "services/Services.h"
#include "table/ButtonBomberSelect.h"
#include "table/ButtonInGame.h"
#include "table/CardInput.h"
#include "table/DialogBomberSentaku.h"
#include "table/DialogKakumeiSentaku.h"
#include "table/GameControl.h"
#include "table/OnlineTable.h"
#include "table/UserInput.h"
#include "table/UserInputProviderAction.h"
#include "table/UserInputProviderBomber.h"
#include "table/UserInputProviderKakumeiSentaku.h"
#include "table/UserInputProviderSwap.h"
#include "table/UserInputProviderWatashi.h"
#include "table/WaitingRoom.h"

namespace daifugo {
namespace {

using GetCardsType = DfGame::GetCardsType;

engine::InputSystem* Fingers() {
  engine::ui::UiSystem* ui = engine::ui::UiSystem::Current();
  return ui ? &ui->input() : nullptr;
}

// Compares pointers, not card values: an equal card held in another object would not match.
bool Holds(const std::vector<const DfCard*>& cards, const DfCard* card) {
  return std::find(cards.begin(), cards.end(), card) != cards.end();
}

// The count says nothing about direction: DAIFUGO and DAIHINMIN both give 2, and Plan picks the
// kind of choice from the rank itself.
int SwapNum(DfGameRank rank) {
  if (rank == DfGameRank::DAIFUGO || rank == DfGameRank::DAIHINMIN) return 2;
  if (rank == DfGameRank::FUGO || rank == DfGameRank::HINMIN) return 1;
  return 0;
}

}  // namespace

TableRobot& TableRobot::Attach(GameControl& table) {
  TableRobot* robot = table.object().AddComponent<TableRobot>();
  robot->control = &table;
  return *robot;
}

void TableRobot::Update() {
  auto* fingers = Fingers();
  GameControl* table = control.get();
  if (!fingers || !table) return;
  // A tap spans two updates, down in one and up in the next. The release sets the count to 6, so
  // six further updates only count down and the seventh may touch again.
  if (pendingUp_) {
    fingers->InjectUp(*pendingUp_);
    pendingUp_.reset();
    settle_ = kSettleFrames;
    return;
  }
  // Standing before the countdown, this also pauses it: settle frames left over are waited out
  // once the typing ends.
  if (Idle(*table) || Typing()) return;
  if (settle_ > 0) {
    --settle_;
    return;
  }
  if (const std::optional<engine::Vec2f> ok = OpenDialogPoint()) {
    Tap(*fingers, *ok);
    return;
  }
  if (const std::optional<engine::Vec2f> ready = ReadyPoint()) {
    Tap(*fingers, *ready);
    return;
  }
  UserInput* input = table->userInput.get();
  if (!input || !input->isWaitInput() || !table->game()) {
    // Forgetting the provider makes Plan run again when the same provider opens its next input;
    // otherwise the old want_ would be played.
    planned_ = nullptr;
    return;
  }
  if (planned_ != input->provider()) {
    planned_ = input->provider();
    tapsThisInput_ = 0;
    Plan(*input);
  }
  // Only taps that answer the input count; those on a message or the ready button do not, and
  // neither does a frame without a point.
  if (tapsThisInput_ >= kMaxTapsPerInput) return;
  const std::optional<engine::Vec2f> point = NextPoint(*input);
  if (!point) return;
  ++tapsThisInput_;
  Tap(*fingers, *point);
}

// With the setting at 3, two rounds played give 2 + 1 >= 3 and the robot stops; at 0 or below it
// never stops.
bool TableRobot::Idle(const GameControl& table) {
  const int from = OnlineTable::settings().robotIdleFromRound;
  return from > 0 && table.roundsPlayed() + 1 >= from;
}

// A focused field on an inactive object does not count, or the robot would wait for an input that
// is not on screen.
bool TableRobot::Typing() {
  const engine::ui::InputField* field = engine::ui::InputField::focused();
  return field != nullptr && field->object().activeInHierarchy();
}

// Call it only with no release pending, as Update ensures: a second tap would overwrite the point
// at which the first is to be lifted.
void TableRobot::Tap(engine::InputSystem& fingers, engine::Vec2f point) {
  fingers.InjectDown(point);
  pendingUp_ = point;
  ++taps_;
}

// A message the table shows with one button is read and closed.
std::optional<engine::Vec2f> TableRobot::OpenDialogPoint() {
  if (!TemplateCache::OfScene() || !TemplateCache::OfScene()->Exists<Dialog>()) return std::nullopt;
  Dialog* dialog = TemplateCache::OfScene()->Get<Dialog>();
  if (!dialog || !dialog->isOpen()) return std::nullopt;
  // A hidden or covered OK button gives no point, and Update then goes on to the ready button and
  // the input.
  return ButtonPoint(dialog->buttonOk.get());
}

// In a practice table's waiting room the robot is ready at once (a room's table decides when).
std::optional<engine::Vec2f> TableRobot::ReadyPoint() {
  if (!services::Services::Online().IsOfflineMode()) return std::nullopt;
  WaitingRoom* room = control ? control->waitingRoom.get() : nullptr;
  ButtonInGame* ready = room && room->waiting() ? room->buttonReady.get() : nullptr;
  // A disabled button has to be ruled out here, since ready taps have no limit and would go on for
  // as long as it is shown.
  if (!ready || !ready->button || !ready->button->isEnabled()) return std::nullopt;
  return ButtonPoint(&ready->object());
}

// The move the computer player would make for the user's seat.
void TableRobot::Plan(UserInput& input) {
  GameControl& table = *control;
  DfGame* game = const_cast<DfGame*>(table.game());
  DfPlayer* seat = table.players().empty() ? nullptr : table.players().front();
  // Cleared before any return, so a missing seat or a provider without a branch below leaves
  // nothing wanted instead of the last input's cards.
  want_.clear();
  if (!seat) return;
  ai_.Reset(game, seat, DfAI::TypeOfRule(game->rule.ai));
  const UserInputIProvider* p = input.provider();
  if (p == input.providerAction.get()) {
    const DfMeld* meld = nullptr;
    // Any other action leaves want_ empty, which CardsThen turns into a press on the pass button.
    if (ai_.getAction(meld) == DfGame::Action::MELD && meld) {
      want_.assign(meld->cards.begin(), meld->cards.end());
    }
  } else if (p == input.providerSwap.get()) {
    const DfGameRank rank = game->getRankZenkai(seat);
    const bool richer = rank == DfGameRank::DAIFUGO || rank == DfGameRank::FUGO;
    // DAIFUGO asks for 2 cards of the SWAP kind, HINMIN for 1 of SWAP_HINMIN; a rank outside the
    // four asks for 0.
    want_ = ai_.getCards(SwapNum(rank), richer ? GetCardsType::SWAP : GetCardsType::SWAP_HINMIN);
  } else if (p == input.providerWatashi.get()) {
    const UserInputProviderWatashi& w = *input.providerWatashi;
    // This provider serves two inputs, told apart by its current execute button: the watasu button
    // means passing on, any other means discarding.
    const bool pass = w.buttonExecute.get() == w.buttonWatasu.get();
    want_ = ai_.getCards(w.watashiNum, pass ? GetCardsType::_7WATASHI : GetCardsType::_10SUTE);
  } else if (p == input.providerBomber.get()) {
    want_ = ai_.getCards(game->_12BomberNum, GetCardsType::_12BOMBER);
  }
}

std::optional<engine::Vec2f> TableRobot::NextPoint(UserInput& input) {
  const UserInputIProvider* p = input.provider();
  if (p == input.providerAction.get()) {
    const UserInputProviderAction& a = *input.providerAction;
    return CardsThen(input, a.buttonDasu.get(), a.buttonCancel.get(), a.buttonPass.get());
  }
  if (p == input.providerSwap.get()) {
    const UserInputProviderSwap& s = *input.providerSwap;
    if (s.withoutResult) return std::nullopt;
    return CardsThen(input, s.buttonKoukan.get(), s.buttonCancel.get(), nullptr);
  }
  if (p == input.providerWatashi.get()) {
    const UserInputProviderWatashi& w = *input.providerWatashi;
    return CardsThen(input, w.buttonExecute.get(), w.buttonCancel.get(), w.buttonPass.get());
  }
  if (p == input.providerBomber.get()) return BomberPoint(input);
  if (p == input.providerKakumei.get() && input.providerKakumei->dialog) {
    // Plan has no branch for this provider: the answer is yes whatever want_ holds.
    return ButtonPoint(input.providerKakumei->dialog->buttonYes.get());
  }
  return std::nullopt;
}

// Taps the wanted cards that are not selected, then the button that plays them; a selection
// holding other cards is cancelled first. Nothing wanted: the pass button when it is shown.
std::optional<engine::Vec2f> TableRobot::CardsThen(UserInput& input, engine::Object* execute,
                                                   engine::Object* cancel, engine::Object* pass) {
  if (want_.empty() && pass && pass->activeInHierarchy()) return ButtonPoint(pass);
  // The selection is read afresh on each call. With A and B wanted but B and C selected, cancel
  // comes first; once the selection is empty, A, B and the execute button follow, one tap a call.
  const std::vector<const DfCard*> selected = input.GetSelectedCards();
  const bool extra = std::any_of(selected.begin(), selected.end(),
                                 [&](const DfCard* c) { return !Holds(want_, c); });
  if (extra) return ButtonPoint(cancel);
  for (const DfCard* card : want_) {
    if (!Holds(selected, card)) return CardPoint(input, card);
  }
  return ButtonPoint(execute);
}

std::optional<engine::Vec2f> TableRobot::BomberPoint(UserInput& input) {
  DialogBomberSentaku* dialog = input.providerBomber->dialog.get();
  if (!dialog) return std::nullopt;
  if (want_.empty()) return ButtonPoint(dialog->buttonPass.get());
  for (const DfCard* card : want_) {
    for (const auto& b : dialog->buttonBombers) {
      // Matching is by number alone, so two wanted cards of one number need a single button, and a
      // number without a button is skipped.
      if (b && b->number == card->number && !b->selected()) return ButtonPoint(&b->object());
    }
  }
  return dialog->buttonSuteru ? ButtonPoint(&dialog->buttonSuteru->object()) : std::nullopt;
}

// A point of the card that shows between the others: a raised neighbour can cover its edge.
std::optional<engine::Vec2f> TableRobot::CardPoint(UserInput& input, const DfCard* card) {
  for (CardInput* in : input.cardInputs()) {
    if (in->card() == card) return engine::ui::UiTestDriver::VisiblePointOf(in->object());
  }
  return std::nullopt;
}

std::optional<engine::Vec2f> TableRobot::ButtonPoint(engine::Object* button) {
  if (!button || !button->activeInHierarchy()) return std::nullopt;
  const std::optional<engine::Vec2f> point = engine::ui::UiTestDriver::ScreenPointOf(*button);
  // A covered button gives no point and so uses up no tap; the robot asks again on later updates
  // until the cover is gone.
  if (!point || !engine::ui::UiTestDriver::Reaches(*point, *button)) return std::nullopt;
  return point;
}

}  // namespace daifugo
