// The revolution question as an input of the hand: the hand is locked and darkened while the
// question is open; a time-up or a decision from elsewhere answers Yes.
#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "table/UserInput.h"
#include "table/UserInputIProvider.h"

namespace daifugo {

class DialogKakumeiSentaku;

class UserInputProviderKakumeiSentaku : public engine::Component, public UserInputIProvider {
 public:
  engine::Ref<DialogKakumeiSentaku> dialog;
  engine::Ref<UserInput> userInput;
  UserInput::KakumeiSentaku kaumeiSentaku = UserInput::KakumeiSentaku::Thinking;

  void StartKakumeiSentaku(std::function<void()> onFinish);
  // Closes the question with Yes.
  void Finish();

  void UpdateButtons() override {}
  bool CanDasu() override { return false; }
  void UpdateCardsState() override;
  void OnDrop() override {}
  void OnTimeup() override { Finish(); }
  void OnRecieve() override;
};

}  // namespace daifugo
