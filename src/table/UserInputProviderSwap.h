// The exchange input: a richer player chooses any cards of his hand; a poorer player gives
// his strongest cards (held selected) and chooses only among tied ones; in show-only mode the
// cards the engine takes are shown and the input closes by itself after 3 s.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "table/UserInputIProvider.h"

namespace daifugo {

class DfCard;
class DfPlayer;
class DialogInfomation;
class UserInput;

class UserInputProviderSwap : public engine::Component, public UserInputIProvider {
 public:
  using Cards = std::vector<const DfCard*>;
  static constexpr double kAutoSubmitSeconds = 3;

  engine::Ref<DialogInfomation> dialogInfomation;
  engine::Ref<engine::Object> buttonKoukan;
  engine::Ref<engine::Object> buttonCancel;
  engine::Ref<UserInput> userInput;
  int swapNum = 0;
  std::function<void()> onFinish;
  std::optional<Cards> swapResult;
  Cards cardsFix;
  Cards cardsChoose;
  bool withoutResult = false;

  bool isOpen() const { return enabled(); }

  void StartSwapFugo(int num, DfPlayer& playerUser, std::function<void()> finish);
  void StartSwapHinminWithoutResult(const Cards& cards, std::function<void()> finish);
  void StartSwap(int num, const Cards* fixed, const Cards* choose, std::function<void()> finish,
                 bool showOnly);
  void OnKoukan();
  void OnCancel();
  void Dasu();
  void Finish();
  void ClearCards() { swapResult.reset(); }

  void UpdateButtons() override;
  bool CanDasu() override;
  void UpdateCardsState() override;
  void OnDrop() override;
  void OnTimeup() override;
  void OnRecieve() override;

 protected:
  void Awake() override;

 private:
  bool IsFix(const DfCard* card) const;
  bool IsChoose(const DfCard* card) const;
  void SetResult();
};

}  // namespace daifugo
