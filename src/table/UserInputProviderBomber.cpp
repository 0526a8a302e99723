/*
 * Locks the hand, opens the number window and copies its answer into bomberResult before the
 * caller's callback runs, so that callback can read it.
 */
#include "table/UserInputProviderBomber.h"

#include <utility>

#include "table/CardInput.h"
#include "table/DialogBomberSentaku.h"
#include "table/UserInput.h"

namespace daifugo {

void UserInputProviderBomber::UpdateCardsState() {
  if (UserInput* hub = userInput.get()) {
    for (CardInput* input : hub->cardInputs()) input->SetSelectable(false, true);
  }
}

void UserInputProviderBomber::StartBomber(int num, std::function<void()> onFinish) {
  UpdateCardsState();
  DialogBomberSentaku* window = dialog.get();
  if (!window) return;
  // Both are looked up again when the window answers; if either is gone, finish still runs.
  engine::Ref<UserInputProviderBomber> self(this);
  engine::Ref<DialogBomberSentaku> kept(window);
  window->Open(num, [self, kept, finish = std::move(onFinish)] {
    if (auto* provider = self.get()) {
      if (auto* w = kept.get()) provider->bomberResult = w->result();
    }
    if (finish) finish();
  });
}

void UserInputProviderBomber::ClearCards() {
  bomberResult.reset();
  // The window keeps its own result, which the Open callback copies from, so both are emptied to
  // drop the old numbers.
  if (DialogBomberSentaku* window = dialog.get()) window->result().clear();
}

void UserInputProviderBomber::OnTimeup() {
  if (DialogBomberSentaku* window = dialog.get()) window->OnButtonSuteru();
}

void UserInputProviderBomber::OnRecieve() {
  if (DialogBomberSentaku* window = dialog.get()) window->Close();
  // The seat's decision came from elsewhere: no answer of this window may be taken later.
  ClearCards();
}

}  // namespace daifugo
