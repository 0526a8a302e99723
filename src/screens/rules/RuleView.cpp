/*
 * Builds the grid of group buttons and keeps their states in line with the rule on show. Build
 * creates the children before the view component, Awake collects them by name into slots that
 * follow the RuleGroups order, and SetRule stores the rule pointers and refreshes each slot. Code
 * that changes the rule afterwards has to call UpdateRule to make the buttons follow.
 */
#include "screens/rules/RuleView.h"

#include <string>

#include "engine/Object.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "foundation/ui/UiBuild.h"
#include "screens/rules/ButtonRule.h"
#include "screens/rules/ButtonRuleOpenDetailBackward.h"
#include "screens/rules/ButtonRuleOpenDetial.h"
#include "screens/rules/FieldRulePlayerNum.h"
#include "screens/rules/RuleSetStore.h"

namespace daifugo {
namespace {

// The captions the group buttons show.
constexpr std::array<std::string_view, RuleGroups::kCount> kCaptions{
    "人数",       "革命",       "階段",       "縛り",       "8切り",    "11バック",
    "禁止上がり", "都落ち",     "ジョーカー", "リバース",   "スキップ", "7渡し",
    "10捨て",     "12ボンバー", "下剋上数",   "カード交換", "ゲーム",   "リセット"};

constexpr int kColumns = 3;
constexpr int kButtonWidth = 190;
constexpr int kButtonHeight = 86;
constexpr float kPitchX = 200;
constexpr float kPitchY = 96;

void BuildButton(engine::Object& parent, size_t index, int depth) {
  const RuleGroup& group = RuleGroups::All()[index];
  // The grid is centred on the parent: index 4 is column 1, row 1, so x = 0 and y = 240 - 96 =
  // 144; the last, index 17, lands at x = 200, y = -240.
  const float x = (static_cast<float>(index % kColumns) - 1) * kPitchX;
  const float y = 2.5f * kPitchY - static_cast<float>(index / kColumns) * kPitchY;
  engine::Object* o = uibuild::Child(parent, std::string(group.buttonName), x, y);
  uibuild::SpriteChild(*o, "Button", "ui", std::string(ButtonRule::kMatch), kButtonWidth,
                       kButtonHeight, depth);
  engine::Object* text = uibuild::Child(*o, "Text");
  uibuild::LabelChild(*text, "Label", std::string(kCaptions[index]), 26, kButtonWidth - 12,
                      kButtonHeight - 12, depth + 1);
  o->AddComponent<engine::ui::BoxCollider>()->size = {kButtonWidth, kButtonHeight};
  // The sprite child is looked up by name without a null check, so it has to be built before this
  // line.
  o->AddComponent<engine::ui::Button>()->tweenTarget =
      o->FindChild("Button")->GetComponent<engine::ui::Sprite>();
  o->AddComponent<ButtonRule>();
  // Reset opens no detail window; Build attaches its click handler instead.
  if (group.buttonName == "buttonReset") return;
  o->AddComponent<ButtonRuleOpenDetial>();
  // The game group's newer window holds the shuffle row, the older one (while the server asks
  // for backward compatibility) lacks it.
  if (group.buttonName == "buttonGame") o->AddComponent<ButtonRuleOpenDetailBackward>();
}

}  // namespace

void RuleView::Awake() {
  // A button that is not found leaves its slot null, and UpdateRule skips it, so a view with fewer
  // buttons still works.
  for (size_t i = 0; i < RuleGroups::kCount; ++i)
    if (engine::Object* o = object().FindChild(RuleGroups::All()[i].buttonName))
      buttons_[i] = o->GetComponent<ButtonRule>();
  if (engine::Object* o = object().FindChild("buttonPlayerNum/Text/Label"))
    playerNum_ = o->GetComponent<FieldRulePlayerNum>();
}

void RuleView::OnDestroy() {
  // changable_ starts false, so a view that was never given a rule saves nothing either.
  if (!changable_) return;
  if (onSave)
    onSave();
  else
    RuleSetStore::Shared().Save();
}

void RuleView::SetRule(DfRule& rule) {
  // Comparing a rule with itself finds no differences, so no group is marked.
  SetRule(rule, rule, true);
}

void RuleView::SetRule(DfRule& rule, DfRule& ruleCompare, bool changable) {
  // Only the addresses are kept: both rules must outlive the view or stay in place until the next
  // SetRule.
  rule_ = &rule;
  ruleCompare_ = &ruleCompare;
  changable_ = changable;
  UpdateRule();
}

void RuleView::UpdateRule() {
  // Both pointers are set together in SetRule, so this one check covers ruleCompare_ too.
  if (rule_ == nullptr) return;
  for (size_t i = 0; i < RuleGroups::kCount; ++i) {
    const RuleGroup& g = RuleGroups::All()[i];
    if (buttons_[i] != nullptr)
      buttons_[i]->SetValue(g.isOn(*rule_, changable_), g.isEqual(*rule_, *ruleCompare_));
  }
  if (playerNum_ != nullptr) playerNum_->SetValue(rule_->playerNum);
}

// Null means either an unknown name or a group whose button was not found in Awake.
ButtonRule* RuleView::button(std::string_view name) const {
  for (size_t i = 0; i < RuleGroups::kCount; ++i)
    if (RuleGroups::All()[i].buttonName == name) return buttons_[i];
  return nullptr;
}

std::string RuleView::playerNumSprite() const {
  return playerNum_ != nullptr ? playerNum_->spriteName() : std::string();
}

RuleView* RuleView::Build(engine::Object& parent, const std::string& name, int depth) {
  engine::Object* root = uibuild::Child(parent, name);
  for (size_t i = 0; i < RuleGroups::kCount; ++i) BuildButton(*root, i, depth);
  // Added before the view component, so that Awake can find it and fill playerNum_.
  root->FindChild("buttonPlayerNum/Text/Label")->AddComponent<FieldRulePlayerNum>();
  auto* view = root->AddComponent<RuleView>();
  root->FindChild("buttonReset")->GetComponent<engine::ui::Button>()->onClick += [view] {
    // Both conditions are read at the time of the click, so onReset may be set after Build, and a
    // view turned read-only ignores the button.
    if (view->changable() && view->onReset) view->onReset();
  };
  return view;
}

}  // namespace daifugo
