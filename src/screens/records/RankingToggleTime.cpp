/*
 * Reports a click through onChange without altering its own look; the owner answers with SetFocus,
 * which also sets the flag that makes further clicks do nothing.
 */
#include "screens/records/RankingToggleTime.h"

namespace daifugo {

void RankingToggleTime::OnClick() {
  if (selected || !onChange) return;
  onChange(timeType);
}

void RankingToggleTime::SetFocus(bool focus) {
  selected = focus;
  if (engine::ui::Sprite* s = sprite.get()) {
    s->SetSpriteName(focus ? "ranking_type_button_on" : "ranking_type_button_off");
  }
  if (engine::Object* marker = addSelected.get()) marker->SetActive(focus);
}

}  // namespace daifugo
