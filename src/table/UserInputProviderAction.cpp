/*
 * Runs the user's turn. StartInputAction copies the melds that may be played, and the current
 * selection is matched against them to decide which cards can be touched and which buttons show. A
 * play, a pass, a time-up or a decision from elsewhere ends the turn through Finish. The component
 * is enabled only while a turn is open, but the answer stays readable through GetAction until the
 * next turn starts.
 */
#include "table/UserInputProviderAction.h"

#include <algorithm>
#include <utility>

#include "foundation/sound/SoundManager.h"
#include "foundation/storage/Config.h"
#include "rules/DfPlayer.h"
#include "table/CallOnce.h"
#include "table/CardInput.h"
#include "table/ShowObject.h"
#include "table/UserInput.h"

namespace daifugo {
namespace {

bool MeldHas(const DfMeld& meld, const DfCard* card) {
  return card && (meld.cards.mask() & card->Bit()) != 0;
}

// True for an empty list, so UpdateCardsState checks for an empty selection before using it.
bool MeldHasAll(const DfMeld& meld, const std::vector<const DfCard*>& cards) {
  return std::all_of(cards.begin(), cards.end(),
                     [&](const DfCard* card) { return MeldHas(meld, card); });
}

}  // namespace

void UserInputProviderAction::Awake() {
  // Closed until a turn starts; the buttons do nothing meanwhile.
  SetEnabled(false);
}

void UserInputProviderAction::StartInputAction(DfGame& game, DfPlayer& playerUser,
                                               std::function<void()> finish) {
  SetEnabled(true);
  onFinish = std::move(finish);
  actionResult = DfGame::Action::THINKING;
  meldResult.reset();
  // On an empty field the user has to lead and cannot pass.
  passable_ = !game.field.empty();

  std::vector<const DfMeld*> legal;
  game.filterMeld(playerUser.GetMelds(), legal);
  meldsSelectable.clear();
  cardsSelectableSet.clear();
  for (const DfMeld* meld : legal) {
    meldsSelectable.push_back(*meld);
    cardsSelectableSet.insert(meld->cards.begin(), meld->cards.end());
  }

  // Ends the turn inside the start call, before any vibration or button.
  if (meldsSelectable.empty() && Config::instance().autoPass) {
    actionResult = DfGame::Action::PASS;
    Finish();
    return;
  }
  SoundManager::Vibrate();
  UserInput* hub = userInput.get();
  // Cards selected before the turn stay selected if they form exactly one of the playable melds.
  if (!GetMeldSelected() && hub) {
    for (CardInput* input : hub->cardInputs()) input->isFocus(false);
  }
  UpdateCardsState();
  if (hub) hub->ResetPosition(nullptr);
  UpdateButtons();
}

DfGame::Action UserInputProviderAction::GetAction(const DfMeld*& meld) const {
  meld = meldResult ? &*meldResult : nullptr;
  return actionResult;
}

// The pointer leads into meldsSelectable and is good only until Finish clears that list, so
// callers copy the meld into meldResult first.
const DfMeld* UserInputProviderAction::GetMeldSelected() const {
  UserInput* hub = userInput.get();
  if (!hub) return nullptr;
  const std::vector<const DfCard*> selected = hub->GetSelectedCards();
  for (const DfMeld& meld : meldsSelectable) {
    if (meld.equalCards(selected)) return &meld;
  }
  return nullptr;
}

// Narrows the touchable cards to the melds that contain the whole selection, and completes the
// selection where there is no alternative. If the playable melds are 5a+5b and 5a+5b+5c, touching
// 5a also selects 5b, which both need, and leaves 5c open. If 5a alone were playable too, the
// selection would be exact and nothing would be added.
void UserInputProviderAction::UpdateCardsState() {
  UserInput* hub = userInput.get();
  if (!hub) return;
  std::unordered_set<const DfCard*> selectable = cardsSelectableSet;
  const std::vector<const DfCard*> selected = hub->GetSelectedCards();
  if (!selected.empty() && !meldsSelectable.empty()) {
    std::vector<const DfMeld*> containing;
    for (const DfMeld& meld : meldsSelectable) {
      if (MeldHasAll(meld, selected)) containing.push_back(&meld);
    }
    // When no meld contains the whole selection, every playable card stays touchable.
    if (!containing.empty()) {
      selectable.clear();
      for (const DfMeld* meld : containing)
        selectable.insert(meld->cards.begin(), meld->cards.end());
      const bool exact = std::any_of(containing.begin(), containing.end(),
                                     [&](const DfMeld* m) { return m->equalCards(selected); });
      if (!exact) {
        // Cards every possible completion needs are added at once.
        for (CardInput* input : hub->cardInputs()) {
          const DfCard* card = input->card();
          const bool common = std::all_of(containing.begin(), containing.end(),
                                          [&](const DfMeld* m) { return MeldHas(*m, card); });
          if (common) input->isFocus(true);
        }
      }
    }
  }
  for (CardInput* input : hub->cardInputs()) {
    input->SetSelectable(selectable.count(input->card()) > 0, true);
  }
}

void UserInputProviderAction::UpdateButtons() {
  UserInput* hub = userInput.get();
  if (!hub || hub->GetSelectedNum() == 0) {
    ShowObject(buttonDasu, false);
    ShowObject(buttonCancel, false);
    // Pass shows only while nothing is selected; with a selection, the user cancels first.
    ShowObject(buttonPass, passable_);
    return;
  }
  ShowObject(buttonDasu, CanDasu());
  ShowObject(buttonCancel, true);
  ShowObject(buttonPass, false);
}

bool UserInputProviderAction::CanDasu() {
  return GetMeldSelected() != nullptr;
}

void UserInputProviderAction::Play() {
  if (!isOpen()) return;
  const DfMeld* selected = GetMeldSelected();
  if (!selected) return;
  meldResult = *selected;
  actionResult = DfGame::Action::MELD;
  Finish();
}

void UserInputProviderAction::OnDasu() {
  Play();
}

void UserInputProviderAction::OnDrop() {
  Play();
}

void UserInputProviderAction::OnPass() {
  if (!isOpen()) return;
  actionResult = DfGame::Action::PASS;
  Finish();
}

void UserInputProviderAction::OnCancel() {
  if (!isOpen()) return;
  if (UserInput* hub = userInput.get()) hub->CancelSelection();
}

void UserInputProviderAction::OnTimeup() {
  if (!isOpen()) return;
  // A complete selection is played even though the user did not confirm it.
  if (const DfMeld* selected = GetMeldSelected()) {
    meldResult = *selected;
    actionResult = DfGame::Action::MELD;
  } else if (passable_ || meldsSelectable.empty()) {
    // An empty list can only be a non-empty field: there a pass is always legal.
    actionResult = DfGame::Action::PASS;
  } else {
    // Leading on an empty field allows no pass, so the first playable meld is taken.
    meldResult = meldsSelectable.front();
    actionResult = DfGame::Action::MELD;
  }
  Finish();
}

void UserInputProviderAction::OnRecieve() {
  // Sets no answer, so GetAction goes on reporting THINKING for a turn that was decided elsewhere.
  if (isOpen()) Finish();
}

void UserInputProviderAction::Finish() {
  // Closed before the finish call, so an input opened from inside it is not closed again here.
  SetEnabled(false);
  ShowObject(buttonDasu, false);
  ShowObject(buttonCancel, false);
  ShowObject(buttonPass, false);
  // The melds go before the finish call, which may start the next input.
  meldsSelectable.clear();
  cardsSelectableSet.clear();
  CallOnce(onFinish);
}

}  // namespace daifugo
