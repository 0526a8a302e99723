// The queen-bomber number choice as an input of the hand: the hand is locked and darkened
// while the window is open; a time-up names the numbers selected at that moment.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "table/UserInputIProvider.h"

namespace daifugo {

class DfCard;
class DialogBomberSentaku;
class UserInput;

class UserInputProviderBomber : public engine::Component, public UserInputIProvider {
 public:
  using Cards = std::vector<const DfCard*>;

  engine::Ref<DialogBomberSentaku> dialog;
  engine::Ref<UserInput> userInput;
  std::optional<Cards> bomberResult;

  void StartBomber(int num, std::function<void()> onFinish);
  void ClearCards();

  void UpdateButtons() override {}
  bool CanDasu() override { return false; }
  void UpdateCardsState() override;
  void OnDrop() override {}
  void OnTimeup() override;
  void OnRecieve() override;
};

}  // namespace daifugo
