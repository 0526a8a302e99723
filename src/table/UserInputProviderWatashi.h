// The 7-pass and 10-discard choice: the user gives (or discards) exactly the count, or, in
// manual mode, up to the count or nothing.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "table/UserInputIProvider.h"

namespace daifugo {

class DfCard;
class DialogInfomation;
class UserInput;

class UserInputProviderWatashi : public engine::Component, public UserInputIProvider {
 public:
  using Cards = std::vector<const DfCard*>;

  engine::Ref<DialogInfomation> dialogInfomation;
  engine::Ref<engine::Object> buttonWatasu;
  engine::Ref<engine::Object> buttonSuteru;
  engine::Ref<engine::Object> buttonPass;
  engine::Ref<engine::Object> buttonCancel;
  engine::Ref<UserInput> userInput;
  int watashiNum = 0;
  bool isManual = false;
  engine::Ref<engine::Object> buttonExecute;
  std::function<void()> onFinish;
  std::optional<Cards> watashiResult;

  bool isOpen() const { return enabled(); }
  // Pass, cancel, give and discard, in this order.
  std::vector<engine::Object*> buttons() const;

  void StartWatasu(int num, bool manual, std::function<void()> finish);
  void StartSuteru(int num, bool manual, std::function<void()> finish);
  void OnWatasu();
  void OnSuteru();
  void OnPass();
  void OnCancel();
  void SetResultAndFinish();
  void Finish();
  void ClearCards() { watashiResult.reset(); }

  void UpdateButtons() override;
  bool CanDasu() override;
  void UpdateCardsState() override;
  void OnDrop() override { SetResultAndFinish(); }
  void OnTimeup() override { SetResultAndFinish(); }
  void OnRecieve() override;

 protected:
  void Awake() override;

 private:
  void Open(int num, bool manual, const engine::Ref<engine::Object>& execute,
            std::function<void()> finish);
};

}  // namespace daifugo
