// One number button of the queen-bomber window: selected or not, drawn accordingly, and the
// card that names its number.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "rules/DfCard.h"

namespace engine::ui {
class Label;
class Sprite;
}  // namespace engine::ui

namespace daifugo {

class DialogBomberSentaku;

class ButtonBomberSelect : public engine::Component {
 public:
  static constexpr const char* kSpriteSelected = "rule_button_match";
  static constexpr const char* kSpriteNotSelected = "rule_button_noSelect";

  DfCard::Number number = DfCard::Number::_03;
  engine::Ref<engine::ui::Label> textWidget;
  engine::Ref<engine::ui::Sprite> backSprite;
  engine::Ref<DialogBomberSentaku> dialog;

  bool selected() const { return _selected; }
  void selected(bool on);
  void OnClick();
  void UpdateButton();
  // The joker for the joker button, otherwise the spade of the number.
  const DfCard* GetCard() const;

 protected:
  void Awake() override;
  void Start() override { UpdateButton(); }

 private:
  bool _selected = false;
};

}  // namespace daifugo
