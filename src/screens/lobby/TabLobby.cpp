/*
 * Runs a two-tab switch in which each tab holds a reference to its partner. A click settles the
 * focus of both tabs and only then raises the event, so listeners see the final state. Build makes
 * one tab; the caller links the pair through otherTab.
 */
#include "screens/lobby/TabLobby.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "foundation/ui/UiBuild.h"

namespace daifugo::lobby {

void TabLobby::OnClick() {
  if (!isFocus) SetFocus(true);
  // SetFocus is used and not OnClick, so the partner raises no event and does not click back.
  if (TabLobby* other = otherTab.get(); other != nullptr && other->isFocus) other->SetFocus(false);
  onFocus.Raise();
}

void TabLobby::SetFocus(bool focus) {
  if (isFocus == focus) return;
  isFocus = focus;
  Apply();
}

void TabLobby::Apply() {
  if (engine::Object* o = on.get()) o->SetActive(isFocus);
  if (engine::Object* o = off.get()) o->SetActive(!isFocus);
}

TabLobby& TabLobby::Build(engine::Object& parent, const std::string& name,
                          const std::string& caption, float x, float y, bool focus) {
  using namespace uibuild;
  engine::ui::Button* button =
      ButtonChild(parent, name, "ranking_type_button_off", caption, 280, 64, 3, x, y, nullptr);
  auto* tab = button->object().AddComponent<TabLobby>();
  engine::ui::Sprite* face =
      SpriteChild(button->object(), "On", "ui", "ranking_type_button_on", 280, 64, 4);
  LabelChild(face->object(), "Label", caption, 26, 260, 50, 5);
  tab->on = &face->object();
  tab->off = Child(button->object(), "Off");
  // Set directly, without switching the faces; Start applies it.
  tab->isFocus = focus;
  button->onClick += [tab] { tab->OnClick(); };
  return *tab;
}

}  // namespace daifugo::lobby
