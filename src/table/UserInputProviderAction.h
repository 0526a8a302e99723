// The turn input: the user lays one of the legal melds or passes. Only cards of legal melds
// may be touched, a partial selection that the legal melds leave no choice about is completed,
// and the play, pass and cancel buttons follow the selection.
#pragma once

#include <functional>
#include <optional>
#include <unordered_set>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "rules/DfGame.h"
#include "rules/DfMeld.h"
#include "table/UserInputIProvider.h"

namespace daifugo {

class CardInput;
class DfCard;
class DfPlayer;
class UserInput;

class UserInputProviderAction : public engine::Component, public UserInputIProvider {
 public:
  engine::Ref<engine::Object> buttonDasu;
  engine::Ref<engine::Object> buttonPass;
  engine::Ref<engine::Object> buttonCancel;
  engine::Ref<UserInput> userInput;
  std::function<void()> onFinish;
  DfGame::Action actionResult = DfGame::Action::THINKING;
  std::optional<DfMeld> meldResult;
  std::vector<DfMeld> meldsSelectable;
  std::unordered_set<const DfCard*> cardsSelectableSet;

  bool passable() const { return passable_; }
  bool isOpen() const { return enabled(); }

  void StartInputAction(DfGame& game, DfPlayer& playerUser, std::function<void()> finish);
  DfGame::Action GetAction(const DfMeld*& meld) const;
  // The buttons.
  void OnDasu();
  void OnPass();
  void OnCancel();

  void UpdateButtons() override;
  bool CanDasu() override;
  void UpdateCardsState() override;
  void OnDrop() override;
  void OnTimeup() override;
  void OnRecieve() override;

 protected:
  void Awake() override;

 private:
  // The first selectable meld holding exactly the selection, or none.
  const DfMeld* GetMeldSelected() const;
  void Play();
  void Finish();
  bool passable_ = false;
};

}  // namespace daifugo
