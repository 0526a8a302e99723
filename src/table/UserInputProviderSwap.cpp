/*
 * Carries one card exchange from opening to answer. StartSwap takes over the fixed and choosable
 * cards and a count, and touches are then limited by how many cards are selected. Button, drop,
 * time-up and delayed submit meet in Dasu, which stores swapResult unless in show-only mode and
 * goes on to Finish. The enabled flag doubles as the open state, so Dasu does nothing once the
 * input is closed.
 */
#include "table/UserInputProviderSwap.h"

#include <algorithm>
#include <utility>

#include "foundation/ui/DialogInfomation.h"
#include "rules/DfPlayer.h"
#include "table/CallOnce.h"
#include "table/CardInput.h"
#include "table/ShowObject.h"
#include "table/UserInput.h"

namespace daifugo {
namespace {

constexpr const char* kAutoSubmit = "Dasu";

bool Contains(const std::vector<const DfCard*>& cards, const DfCard* card) {
  return std::find(cards.begin(), cards.end(), card) != cards.end();
}

}  // namespace

void UserInputProviderSwap::Awake() {
  SetEnabled(false);
}

bool UserInputProviderSwap::IsFix(const DfCard* card) const {
  return Contains(cardsFix, card);
}

bool UserInputProviderSwap::IsChoose(const DfCard* card) const {
  return Contains(cardsChoose, card);
}

void UserInputProviderSwap::StartSwapFugo(int num, DfPlayer& playerUser,
                                          std::function<void()> finish) {
  const Cards hand = playerUser.hand;
  StartSwap(num, nullptr, &hand, std::move(finish), false);
}

// All the cards are fixed and none can be chosen, which makes StartSwap schedule the automatic
// submit.
void UserInputProviderSwap::StartSwapHinminWithoutResult(const Cards& cards,
                                                         std::function<void()> finish) {
  StartSwap(static_cast<int>(cards.size()), &cards, nullptr, std::move(finish), true);
}

void UserInputProviderSwap::StartSwap(int num, const Cards* fixed, const Cards* choose,
                                      std::function<void()> finish, bool showOnly) {
  withoutResult = showOnly;
  SetEnabled(true);
  onFinish = std::move(finish);
  swapResult.reset();
  swapNum = num;
  cardsFix.clear();
  cardsChoose.clear();
  if (fixed) cardsFix = *fixed;
  if (choose) cardsChoose = *choose;

  UserInput* hub = userInput.get();
  if (hub) {
    int selected = 0;
    bool stray = false;
    for (CardInput* input : hub->cardInputs()) {
      input->SetForceFocus(IsFix(input->card()));
      if (!input->isFocus()) continue;
      ++selected;
      stray = stray || (!IsFix(input->card()) && !IsChoose(input->card()));
    }
    // An earlier selection survives only if it fits the exchange: with swapNum 2, three focused
    // cards, or one card in neither list, drop the focus of the whole hand.
    if (selected > swapNum || stray) {
      for (CardInput* input : hub->cardInputs()) input->isFocus(false);
    }
  }
  UpdateCardsState();
  if (hub) hub->ResetPosition(nullptr);
  UpdateButtons();

  DialogInfomation* balloon = dialogInfomation.get();
  if (!cardsChoose.empty()) {
    if (balloon) balloon->OpenSwap(num);
  } else {
    if (balloon) balloon->OpenSwap(-num);
    Invoke(kAutoSubmit, kAutoSubmitSeconds, [this] { Dasu(); });
  }
}

// With swapNum 2: at one selected card both lists are touchable, at two only the selected cards,
// so one must be put back before another is taken, and at three only the fixed cards.
void UserInputProviderSwap::UpdateCardsState() {
  UserInput* hub = userInput.get();
  if (!hub) return;
  const int k = hub->GetSelectedNum();
  for (CardInput* input : hub->cardInputs()) {
    const DfCard* card = input->card();
    bool touchable;
    if (k == swapNum) {
      touchable = input->isFocus();
    } else if (k > swapNum) {
      touchable = IsFix(card);
    } else {
      touchable = IsChoose(card) || IsFix(card);
    }
    input->SetSelectable(touchable, true);
  }
}

void UserInputProviderSwap::UpdateButtons() {
  UserInput* hub = userInput.get();
  bool chosen = false;
  if (hub) {
    for (CardInput* input : hub->cardInputs()) {
      // Fixed cards do not count as a choice, so no button shows while only they are selected.
      chosen = chosen || (input->isFocus() && !IsFix(input->card()));
    }
  }
  ShowObject(buttonCancel, chosen);
  ShowObject(buttonKoukan, chosen && CanDasu());
}

bool UserInputProviderSwap::CanDasu() {
  UserInput* hub = userInput.get();
  return hub && hub->GetSelectedNum() == swapNum;
}

void UserInputProviderSwap::SetResult() {
  UserInput* hub = userInput.get();
  Cards result = hub ? hub->GetSelectedCards() : Cards{};
  // A time-up can come with too few cards, so the gap is filled in cardsChoose order: swapNum 2
  // with A selected and A, B, C choosable gives A, B.
  for (const DfCard* card : cardsChoose) {
    if (static_cast<int>(result.size()) >= swapNum) break;
    if (!Contains(result, card)) result.push_back(card);
  }
  if (static_cast<int>(result.size()) > swapNum) result.resize(static_cast<size_t>(swapNum));
  swapResult = std::move(result);
}

void UserInputProviderSwap::Dasu() {
  if (!isOpen()) return;
  if (!withoutResult) SetResult();
  Finish();
}

void UserInputProviderSwap::OnKoukan() {
  if (isOpen()) Dasu();
}

void UserInputProviderSwap::OnDrop() {
  if (CanDasu()) Dasu();
}

void UserInputProviderSwap::OnCancel() {
  if (!isOpen()) return;
  if (UserInput* hub = userInput.get()) hub->CancelSelection();
}

void UserInputProviderSwap::OnTimeup() {
  Dasu();
}

void UserInputProviderSwap::OnRecieve() {
  if (isOpen()) Finish();
}

void UserInputProviderSwap::Finish() {
  SetEnabled(false);
  if (DialogInfomation* balloon = dialogInfomation.get()) balloon->Close();
  ShowObject(buttonCancel, false);
  ShowObject(buttonKoukan, false);
  cardsFix.clear();
  cardsChoose.clear();
  // Without this, a submit still pending after an early close would end another exchange started
  // within the delay.
  CancelInvoke(kAutoSubmit);
  if (UserInput* hub = userInput.get()) {
    for (CardInput* input : hub->cardInputs()) {
      input->SetSelectable(true, true);
      input->SetForceFocus(false);
      input->isFocus(false);
    }
  }
  // Called last: a callback that starts another exchange would otherwise have its lists and
  // buttons cleared by the steps above.
  CallOnce(onFinish);
}

}  // namespace daifugo
