// The rest state of the hand input: every card may be selected (during other players' turns
// too) and nothing is answered.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "table/UserInputIProvider.h"

namespace daifugo {

class UserInput;

class UserInputProviderIdle : public engine::Component, public UserInputIProvider {
 public:
  engine::Ref<UserInput> userInput;

  void UpdateButtons() override {}
  bool CanDasu() override { return false; }
  void UpdateCardsState() override;
  void OnDrop() override {}
  void OnTimeup() override {}
  void OnRecieve() override {}
};

}  // namespace daifugo
