/*
 * Locks the hand, asks the question and stores the answer in kaumeiSentaku before the caller's
 * callback runs.
 */
#include "table/UserInputProviderKakumeiSentaku.h"

#include <utility>

#include "table/CardInput.h"
#include "table/DialogKakumeiSentaku.h"

namespace daifugo {

void UserInputProviderKakumeiSentaku::UpdateCardsState() {
  if (UserInput* hub = userInput.get()) {
    for (CardInput* input : hub->cardInputs()) input->SetSelectable(false, true);
  }
}

void UserInputProviderKakumeiSentaku::StartKakumeiSentaku(std::function<void()> onFinish) {
  UpdateCardsState();
  DialogKakumeiSentaku* question = dialog.get();
  if (!question) return;
  // Looked up again on the answer: if the provider is gone by then, nothing is stored but finish
  // still runs.
  engine::Ref<UserInputProviderKakumeiSentaku> self(this);
  question->Open([self, finish = std::move(onFinish)](bool yes) {
    if (auto* provider = self.get()) {
      provider->kaumeiSentaku =
          yes ? UserInput::KakumeiSentaku::Yes : UserInput::KakumeiSentaku::No;
    }
    if (finish) finish();
  });
}

void UserInputProviderKakumeiSentaku::OnRecieve() {
  // Close comes before the reset, because an answer delivered by it writes Yes into kaumeiSentaku
  // and would overwrite Thinking.
  Finish();
  // The seat's decision came from elsewhere: the closing answer is not the user's.
  kaumeiSentaku = UserInput::KakumeiSentaku::Thinking;
}

void UserInputProviderKakumeiSentaku::Finish() {
  if (DialogKakumeiSentaku* question = dialog.get()) question->Close(true);
}

}  // namespace daifugo
