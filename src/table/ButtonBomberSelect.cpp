/*
 * Holds the selected state of one number button and redraws its label colour and background when
 * that state changes. A click does not toggle the button itself: it goes to the dialog, which
 * applies its selection limit and then calls selected().
 */
#include "table/ButtonBomberSelect.h"

#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "table/DialogBomberSentaku.h"

namespace daifugo {

void ButtonBomberSelect::Awake() {
  // A dialog assigned beforehand is kept; the parent search is the fallback.
  if (!dialog) dialog = GetComponentInParent<DialogBomberSentaku>();
}

void ButtonBomberSelect::selected(bool on) {
  if (on == _selected) return;
  _selected = on;
  UpdateButton();
}

void ButtonBomberSelect::OnClick() {
  if (DialogBomberSentaku* d = dialog.get()) d->OnClickButton(*this);
}

void ButtonBomberSelect::UpdateButton() {
  if (engine::ui::Label* label = textWidget.get()) {
    label->SetColor(_selected ? engine::Color::White() : engine::Color{0.5f, 0.5f, 0.5f, 1});
  }
  if (engine::ui::Sprite* back = backSprite.get()) {
    back->SetSpriteName(_selected ? kSpriteSelected : kSpriteNotSelected);
  }
}

const DfCard* ButtonBomberSelect::GetCard() const {
  if (number == DfCard::Number::JK) return DfCard::GetCard(DfCard::Suit::JK, DfCard::Number::JK);
  return DfCard::GetCard(DfCard::Suit::SPADE, number);
}

}  // namespace daifugo
