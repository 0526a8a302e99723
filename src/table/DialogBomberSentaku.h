// The queen-bomber window: the user names up to a count of card numbers (the joker button
// names the jokers). A press-and-hold button hides the window to show the table beneath.
#pragma once

#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine::ui {
class Label;
class Widget;
}  // namespace engine::ui

namespace daifugo {

class ButtonBomberSelect;
class ButtonInGame;
class DfCard;

class DialogBomberSentaku : public engine::Component {
 public:
  static constexpr const char* kPrompt = "捨てる数字を[ffff00]{0}個[ffffff]まで選んでください。";

  engine::Ref<ButtonInGame> buttonSuteru;
  engine::Ref<engine::Object> buttonCancel;
  engine::Ref<engine::Object> buttonPass;
  std::vector<engine::Ref<ButtonBomberSelect>> buttonBombers;
  engine::Ref<engine::ui::Label> label;
  engine::Ref<engine::Object> windowRoot;
  engine::Ref<engine::Object> buttonHide;
  std::vector<const DfCard*>& result() { return result_; }
  int bomberNum = 0;
  std::function<void()> onFinish;
  std::vector<engine::Ref<engine::ui::Widget>> widgetsInButtonHide;

  bool isOpen() const { return object().activeSelf(); }

  void Open(int num, std::function<void()> finish);
  void OnClickButton(ButtonBomberSelect& button);
  void OnButtonSuteru();
  void OnButtonPass();
  void OnButtonCancel();
  void OnPressButtonHide() { SetVisible(false); }
  void OnReleaseButtonHide() { SetVisible(true); }
  void SetVisible(bool visible);
  void SetResult();
  void CancelSelect();
  int GetSelectedNum() const;
  void Close();
  void UpdateButtons();

  // The window under `root` with a button per number (3 to 2, then the jokers), wired to this
  // component; closed.
  static DialogBomberSentaku* Build(engine::Object& root);

 protected:
  void Start() override;

 private:
  std::vector<const DfCard*> result_;
};

}  // namespace daifugo
