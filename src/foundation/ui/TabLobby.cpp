/*
 * Keeps the focus flags of two partner tabs opposite and shows the matching face of each. A click
 * enters through the button on the hit area, OnClick updates both tabs, and Show applies the flag
 * to the faces. Tabs must be joined with Pair, or a click leaves the other one focused.
 */
#include "foundation/ui/TabLobby.h"

#include "engine/Object.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "foundation/ui/UiBuild.h"

namespace daifugo {

// Does not raise onFocus, so code can change the focus without setting off the click listeners.
void TabLobby::SetFocus(bool focus) {
  if (isFocus == focus) return;
  isFocus = focus;
  Show();
}

void TabLobby::OnClick() {
  if (!isFocus) SetFocus(true);
  if (TabLobby* other = otherTab.get(); other != nullptr && other->isFocus) {
    other->SetFocus(false);
  }
  // Raised last, when both tabs already hold their new state for listeners to read.
  onFocus.Raise();
}

void TabLobby::Show() {
  if (engine::Object* face = on.get()) face->SetActive(isFocus);
  if (engine::Object* face = off.get()) face->SetActive(!isFocus);
}

TabLobby& TabLobby::Build(engine::Object& root, const std::string& caption, int width, int height,
                          int depth, float x, float y) {
  using namespace uibuild;
  root.SetLocalPosition({x, y, 0});
  // The hit area is transparent and separate from the faces, so it still takes clicks when Show
  // switches a face off.
  engine::ui::Sprite* hit = SpriteChild(root, "Hit", "ui", "white", width, height, depth);
  hit->SetColor(engine::Color{0, 0, 0, 0});
  engine::Object& hitObject = hit->object();
  hitObject.AddComponent<engine::ui::BoxCollider>();
  auto* button = hitObject.AddComponent<engine::ui::Button>();
  auto* tab = root.AddComponent<TabLobby>();
  button->onClick += [tab = engine::Ref<TabLobby>(tab)] {
    if (TabLobby* t = tab.get()) t->OnClick();
  };
  const struct {
    const char* name;
    const char* sprite;
    engine::Ref<engine::Object> TabLobby::*face;
  } faces[] = {{"On", "button_blue", &TabLobby::on}, {"Off", "button_gray", &TabLobby::off}};
  for (const auto& f : faces) {
    engine::ui::Sprite* body = SpriteChild(root, f.name, "ui", f.sprite, width, height, depth + 1);
    LabelChild(body->object(), "Label", caption, 30, width - 16, height - 12, depth + 2, 0, 2);
    tab->*f.face = &body->object();
  }
  tab->Show();
  return *tab;
}

void TabLobby::Pair(TabLobby& a, TabLobby& b) {
  a.otherTab = &b;
  b.otherTab = &a;
}

std::pair<TabLobby*, TabLobby*> TabLobby::BuildSortTabs(engine::Object& root) {
  using namespace uibuild;
  TabLobby& matching = Build(*Child(root, "TabSortMatching"), "一致率順", 280, 64, 3, -150, 255);
  TabLobby& players = Build(*Child(root, "TabSortPlayerNum"), "人数順", 280, 64, 3, 150, 255);
  // Set directly, without Show: Build has left the unfocused face on, and Start shows the right
  // one later.
  matching.isFocus = true;
  Pair(matching, players);
  return {&matching, &players};
}

}  // namespace daifugo
