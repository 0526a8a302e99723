/*
 * Puts together a modal window: a dark shade, a frame, a rule view and a close button. Build must
 * come first, then Open fills the view and activates the window; after Close a new one has to be
 * built.
 */
#include "screens/rules/WindowRule.h"

#include "engine/Object.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "foundation/ui/UiBuild.h"
#include "screens/rules/RuleView.h"

namespace daifugo {

void WindowRule::Open(const DfRule& rule, const DfRule& ruleCompare) {
  // Copied before SetRule, because the view keeps pointers to these members; they live as long as
  // the window does.
  rule_ = rule;
  ruleCompare_ = ruleCompare;
  object().SetActive(true);
  // Passing false also keeps the view from saving the rule sets when the window is destroyed.
  ruleView->SetRule(rule_, ruleCompare_, false);
}

void WindowRule::Close() {
  engine::Object::Destroy(&object());
}

WindowRule* WindowRule::Build() {
  constexpr int kDepth = 30;
  constexpr int kPanelDepth = 80;
  engine::Object* uiRoot = engine::Object::FindWithTag("UIRoot");
  engine::Object* root = engine::Object::Create("WindowRule", uiRoot);
  // Above the table's own widgets (its waiting room and balloon), like the options window.
  root->AddComponent<engine::ui::Panel>()->depth = kPanelDepth;
  uibuild::SpriteChild(*root, "Shade", "ui", "white", 2000, 3000, kDepth - 1)
      ->SetColor({0, 0, 0, 0.6f});
  // The click area has the same size as the shade, not just that of the frame.
  root->AddComponent<engine::ui::BoxCollider>()->size = {2000, 3000};
  uibuild::SpriteChild(*root, "Frame", "ui", "list_player_base", 624, 760, kDepth, 0, -20);
  uibuild::LabelChild(*root, "Title", "ルール", 32, 400, 50, kDepth + 1, 0, 310)
      ->SetColor(uibuild::kTextDark);
  auto* window = root->AddComponent<WindowRule>();
  window->ruleView =
      RuleView::Build(*uibuild::Child(*root, "View", 0, -10), "RuleView", kDepth + 2);
  uibuild::ButtonChild(*root, "ButtonClose", "button_blue", "閉じる", 200, 70, kDepth + 2, 0, -330,
                       [window] { window->Close(); });
  return window;
}

}  // namespace daifugo
