/*
 * Runs the confirm step, where a rule is shown next to the user's own before play starts. Open
 * stores whose rule it is and the way back, then fills the rule view, the buttons and the percent
 * from that state. Start passes the view's rule to the controller, back closes the step and calls
 * the stored callback, and change opens the rule window and refreshes the comparison on return.
 */
#include "screens/lobby/WindowConfirmRule.h"

#include "engine/ui/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "foundation/ui/BackkeyBinding.h"
#include "foundation/ui/UiBuild.h"
#include "rules/RuleSet.h"
#include "screens/lobby/LobbyController.h"
#include "screens/lobby/MatchingPercent.h"
#include "screens/rules/RuleSetStore.h"
#include "screens/rules/RuleView.h"

namespace daifugo::lobby {

void WindowConfirmRule::Open(std::function<void()> back) {
  Open(RuleSetStore::Shared().currentRule(), true, std::move(back));
}

void WindowConfirmRule::Open(const DfRule& rule, bool ownRule, std::function<void()> back) {
  object().SetActive(true);
  onBack = std::move(back);
  isOwnRule = ownRule;
  DfRule& own = RuleSetStore::Shared().currentRule();
  if (RuleView* view = ruleView.get()) {
    if (ownRule) {
      // The own rule is compared with itself, so no difference can appear.
      view->SetRule(own, own, false);
    } else {
      // Copied into the member first: ShowPercent and OnFinishChangeRule read it again long after
      // the caller's argument may have gone.
      shownRule_ = rule;
      view->SetRule(shownRule_, own, false);
    }
  }
  // Both calls read isOwnRule, and ShowPercent also reads shownRule_, so they have to follow the
  // assignments above.
  ShowButtons();
  ShowPercent();
}

void WindowConfirmRule::ShowButtons() {
  if (engine::ui::Sprite* start = buttonStartSp.get()) {
    // Standalone is tested first and wins whoever owns the rule. Otherwise an own rule leads to
    // making a room and another's to joining one.
    const char* name = LobbyController::isStandalone() ? "b_battle1"
                       : isOwnRule                     ? "b_roommake"
                                                       : "b_join1";
    start->SetSpriteNamePixelPerfect(name);
  }
  if (engine::ui::Sprite* change = buttonChangeRuleSp.get()) {
    change->SetSpriteNamePixelPerfect(isOwnRule ? "b_change1" : "b_your_rule");
    // Only the width is scaled, to 85 percent for the "b_your_rule" picture; the height stays.
    change->object().SetLocalScale({isOwnRule ? 1.0f : 0.85f, 1, 1});
  }
}

void WindowConfirmRule::ShowPercent() {
  MatchingPercent* percent = matchingPercent.get();
  RuleView* view = ruleView.get();
  if (percent != nullptr) percent->object().SetActive(!isOwnRule);
  if (view == nullptr) return;
  if (isOwnRule) {
    const engine::Vec3 p = ruleViewPosDefault;
    // With no percent above it, the view moves by the offset. From the default {0, 18, 0} and the
    // offset {0, 30, 0} it lands at {0, 48, 0}. The sum starts from the stored default each time,
    // so opening again does not push it further.
    view->object().SetLocalPosition(
        {p.x + ruleViewPosOffset.x, p.y + ruleViewPosOffset.y, p.z + ruleViewPosOffset.z});
    return;
  }
  // Puts the view back, as an earlier own rule may have moved it.
  view->object().SetLocalPosition(ruleViewPosDefault);
  if (percent != nullptr) percent->SetPercent(shownRule_);
}

const DfRule* WindowConfirmRule::playedRule() const {
  const RuleView* view = ruleView.get();
  return view != nullptr ? view->rule() : nullptr;
}

void WindowConfirmRule::OnButtonStart() {
  LobbyController* c = ctl();
  const DfRule* rule = playedRule();
  // The rule comes from the view, so what starts is what is on screen. With no view or no rule in
  // it, the press is ignored.
  if (c != nullptr && rule != nullptr) c->StartGame(*rule, isOwnRule);
}

void WindowConfirmRule::OnButtonBack() {
  if (LobbyController* c = ctl()) c->CloseConfirmRule();
  // Moved out and cleared before it runs, so a second press cannot call it again and the callback
  // may open this window anew with another one.
  std::function<void()> back = std::move(onBack);
  onBack = nullptr;
  if (back) back();
}

void WindowConfirmRule::OnButtonChangeRule() {
  // The change window reports back later, so the callback checks through a Ref that this window
  // still exists.
  engine::Ref<WindowConfirmRule> self(this);
  if (LobbyController* c = ctl()) {
    c->OpenChangeRule([self] {
      if (WindowConfirmRule* w = self.get()) w->OnFinishChangeRule();
    });
  }
}

void WindowConfirmRule::OnFinishChangeRule() {
  DfRule& own = RuleSetStore::Shared().currentRule();
  RuleView* view = ruleView.get();
  if (view == nullptr) return;
  if (isOwnRule) {
    view->SetRule(own, own, false);
  } else {
    // The rule to play stays the same, but the user's rule it is compared with may have changed,
    // so the percent is worked out again too.
    view->SetRule(shownRule_, own, false);
    ShowPercent();
  }
}

namespace {

// Makes a pressable picture: the sprite's object also gets the collider and the button. The sprite
// is returned because ShowButtons swaps its picture later.
engine::ui::Sprite* ImageButton(engine::Object& parent, const std::string& name,
                                const std::string& sprite, float x, float y,
                                std::function<void()> onClick) {
  engine::ui::Sprite* body =
      uibuild::SpriteChild(parent, name, "screens", sprite, 260, 80, 3, x, y);
  body->object().AddComponent<engine::ui::BoxCollider>();
  body->object().AddComponent<engine::ui::Button>()->onClick += std::move(onClick);
  body->MakePixelPerfect();
  return body;
}

}  // namespace

WindowConfirmRule& WindowConfirmRule::Build(engine::Object& root) {
  using namespace uibuild;
  auto* window = root.AddComponent<WindowConfirmRule>();
  engine::Object* percentRoot = Child(root, "MatchingPercent", 0, 298);
  auto* percent = percentRoot->AddComponent<MatchingPercent>();
  LabelChild(*percentRoot, "Caption", "ルール一致率", 24, 200, 40, 3, -90, 0);
  engine::ui::Label* percentLabel = LabelChild(*percentRoot, "Percent", "", 36, 140, 50, 3, 70, 0);
  percentLabel->SetColor({1, 0.85f, 0.25f, 1});
  percent->percentLabel = percentLabel;
  window->matchingPercent = percent;
  window->ruleView = RuleView::Build(root, "RuleView", 3);
  window->ruleView->object().SetLocalScale({0.85f, 0.85f, 1});
  // Kept as a field because ShowPercent places the view from it on each opening.
  window->ruleViewPosDefault = {0, 18, 0};
  window->ruleView->object().SetLocalPosition(window->ruleViewPosDefault);
  // This picture and the one of the change button are only starting values; ShowButtons replaces
  // them on opening.
  window->buttonStartSp = ImageButton(root, "ButtonStart", "b_roommake", 0, -282,
                                      [window] { window->OnButtonStart(); });
  window->buttonChangeRuleSp = ImageButton(root, "ButtonChangeRule", "b_change1", 150, -382,
                                           [window] { window->OnButtonChangeRule(); });
  ButtonChild(root, "ButtonBack", "button_gray", "戻る", 220, 72, 3, -150, -382,
              [window] { window->OnButtonBack(); })
      ->object()
      .AddComponent<BackkeyBinding>();
  return *window;
}

}  // namespace daifugo::lobby
