/*
 * Lets the user pick cards to hand over or throw away, both through the same state. Open stores
 * the count, the mode and the button that confirms, and the two Start methods add the selection
 * handling and the balloon. Confirm buttons, drop and time-up all go through SetResultAndFinish,
 * which fills watashiResult before Finish calls back; a pass stores an empty list instead.
 */
#include "table/UserInputProviderWatashi.h"

#include <algorithm>
#include <utility>

#include "foundation/ui/DialogInfomation.h"
#include "table/CallOnce.h"
#include "table/CardInput.h"
#include "table/UserInput.h"

namespace daifugo {

void UserInputProviderWatashi::Awake() {
  SetEnabled(false);
}

std::vector<engine::Object*> UserInputProviderWatashi::buttons() const {
  return {buttonPass.get(), buttonCancel.get(), buttonWatasu.get(), buttonSuteru.get()};
}

void UserInputProviderWatashi::Open(int num, bool manual,
                                    const engine::Ref<engine::Object>& execute,
                                    std::function<void()> finish) {
  SetEnabled(true);
  watashiNum = num;
  isManual = manual;
  buttonExecute = execute;
  onFinish = std::move(finish);
}

void UserInputProviderWatashi::StartWatasu(int num, bool manual, std::function<void()> finish) {
  Open(num, manual, buttonWatasu, std::move(finish));
  UserInput* hub = userInput.get();
  if (hub && hub->GetSelectedNum() > num) {
    for (CardInput* input : hub->cardInputs()) input->isFocus(false);
    // Needs Open to have set watashiNum, against which the now empty selection is compared.
    UpdateCardsState();
  }
  if (hub) hub->ResetPosition(nullptr);
  UpdateButtons();
  if (DialogInfomation* balloon = dialogInfomation.get()) balloon->OpenWatasu(num, manual);
}

void UserInputProviderWatashi::StartSuteru(int num, bool manual, std::function<void()> finish) {
  // The selection and the cards' states stay as they are.
  Open(num, manual, buttonSuteru, std::move(finish));
  if (UserInput* hub = userInput.get()) hub->ResetPosition(nullptr);
  UpdateButtons();
  if (DialogInfomation* balloon = dialogInfomation.get()) balloon->OpenSuteru(num, manual);
}

void UserInputProviderWatashi::UpdateCardsState() {
  UserInput* hub = userInput.get();
  if (!hub) return;
  const int k = hub->GetSelectedNum();
  for (CardInput* input : hub->cardInputs()) {
    // At the full count only selected cards stay touchable, so a card can be put back but none
    // added; above it, none are touchable.
    if (k == watashiNum) {
      input->SetSelectable(input->isFocus(), true);
    } else {
      input->SetSelectable(k < watashiNum, true);
    }
  }
}

bool UserInputProviderWatashi::CanDasu() {
  UserInput* hub = userInput.get();
  const int k = hub ? hub->GetSelectedNum() : 0;
  if (k == 0) return false;
  // With watashiNum 2, one selected card is enough in manual mode but not in exact mode; three
  // fail in both.
  return isManual ? k <= watashiNum : k == watashiNum;
}

void UserInputProviderWatashi::UpdateButtons() {
  UserInput* hub = userInput.get();
  const bool any = hub && hub->GetSelectedNum() > 0;
  std::vector<engine::Object*> shown;
  if (any) {
    shown.push_back(buttonCancel.get());
    if (CanDasu()) shown.push_back(buttonExecute.get());
  } else if (isManual) {
    // Pass is offered only in manual mode and gives way to cancel once a card is selected.
    shown.push_back(buttonPass.get());
  }
  for (engine::Object* button : buttons()) {
    if (!button) continue;
    button->SetActive(std::find(shown.begin(), shown.end(), button) != shown.end());
  }
}

void UserInputProviderWatashi::SetResultAndFinish() {
  if (!isOpen()) return;
  UserInput* hub = userInput.get();
  Cards result = hub ? hub->GetSelectedCards() : Cards{};
  // A negative count becomes 0 here; cast directly to size_t it would turn into a huge number.
  const size_t n = static_cast<size_t>(std::max(0, watashiNum));
  if (!isManual && hub) {
    // Exact mode fills up with the weakest cards of the hand.
    for (CardInput* input : hub->cardInputs()) {
      if (result.size() >= n) break;
      const DfCard* card = input->card();
      if (card && std::find(result.begin(), result.end(), card) == result.end()) {
        result.push_back(card);
      }
    }
  }
  if (result.size() > n) result.resize(n);
  watashiResult = std::move(result);
  Finish();
}

void UserInputProviderWatashi::OnWatasu() {
  SetResultAndFinish();
}

void UserInputProviderWatashi::OnSuteru() {
  SetResultAndFinish();
}

void UserInputProviderWatashi::OnPass() {
  if (!isOpen()) return;
  // An engaged but empty list means a pass, while no value means no answer was given here.
  watashiResult = Cards{};
  Finish();
}

void UserInputProviderWatashi::OnCancel() {
  if (!isOpen()) return;
  if (UserInput* hub = userInput.get()) hub->CancelSelection();
}

// Leaves watashiResult as it is, so the caller's callback runs without a new answer.
void UserInputProviderWatashi::OnRecieve() {
  if (isOpen()) Finish();
}

void UserInputProviderWatashi::Finish() {
  SetEnabled(false);
  if (DialogInfomation* balloon = dialogInfomation.get()) balloon->Close();
  for (engine::Object* button : buttons()) {
    if (button) button->SetActive(false);
  }
  // Last, so a callback that opens this input again does not lose its buttons to the loop above.
  CallOnce(onFinish);
}

}  // namespace daifugo
