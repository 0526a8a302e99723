/*
 * Turns finger events into the raised or lowered state of a card. A finger going down raises a
 * lowered card at once, but a raised card is lowered when the finger lifts. State changes pass
 * through SetFocusState, which keeps the flag, the offset and the reservation in step.
 */
#include "table/CardInput.h"

#include "engine/Object.h"
#include "engine/ui/BoxCollider.h"
#include "foundation/sound/SoundManager.h"
#include "table/CardSprite.h"

namespace daifugo {

void CardInput::Awake() {
  sprite_ = GetComponent<CardSprite>();
}

void CardInput::Start() {
  if (auto* collider = GetComponent<engine::ui::BoxCollider>()) collider->SetEnabled(true);
}

CardSprite* CardInput::sprite() const {
  return sprite_.get();
}

const DfCard* CardInput::card() const {
  CardSprite* s = sprite_.get();
  return s ? s->card() : nullptr;
}

void CardInput::SetFocusState(bool focus) {
  _isFocus = focus;
  offsetY_ = _isFocus ? kFocusOffsetY : 0;
  isReserveUnFocus = false;
}

void CardInput::isFocus(bool focus) {
  // A held card stays raised even when the caller asks for false.
  SetFocusState(focus || isForceFocus);
}

void CardInput::SetSelectable(bool selectable, bool changeDark) {
  selectable_ = selectable;
  // A card that can no longer be selected drops back unless it is held.
  if (!selectable_) SetFocusState(isForceFocus);
  if (changeDark) {
    if (CardSprite* s = sprite_.get()) s->SetDark(!selectable_);
  }
}

void CardInput::SetForceFocus(bool forceFocus) {
  isForceFocus = forceFocus;
  // Lifting the hold does not lower the card; it stays raised until something deselects it.
  if (isForceFocus) SetFocusState(true);
}

void CardInput::SelectByTouch() {
  SetFocusState(true);
  SoundManager::PlaySe(seTouch);
}

void CardInput::OnFingerDown() {
  if (!selectable_) return;
  if (_isFocus) {
    isReserveUnFocus = true;
  } else {
    SelectByTouch();
  }
}

void CardInput::OnFingerUp() {
  if (isReserveUnFocus && _isFocus) SetFocusState(isForceFocus);
}

void CardInput::OnFingerHover() {
  // Hovering selects but does not deselect, so a finger sliding back over a raised card leaves it
  // raised.
  if (selectable_ && !_isFocus) SelectByTouch();
}

}  // namespace daifugo
