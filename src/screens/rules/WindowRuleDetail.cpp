#include "screens/rules/WindowRuleDetail.h"

#include <string>

#include "engine/Object.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "foundation/ui/UiBuild.h"
#include "screens/OptionCaptions.h"
#include "screens/rules/ButtonRule.h"
#include "screens/rules/RuleDetailLayout.h"
#include "screens/rules/RuleField.h"
#include "screens/rules/RuleFieldDropdown.h"
#include "screens/rules/RuleView.h"
#include "screens/rules/WindowRuleHelp.h"

namespace daifugo {
namespace {

constexpr int kDepth = 40;
// Over the rules window (panel depth 80) it opens from.
constexpr int kPanelDepth = 85;

// A button in the layout ButtonRule expects: a "Button" background and a "Text" label.
ButtonRule* RuleButton(engine::Object& parent, const std::string& name, const std::string& caption,
                       int width, float x, std::function<void()> onClick) {
  engine::Object* o = uibuild::Child(parent, name, x, 0);
  uibuild::SpriteChild(*o, "Button", "ui", std::string(ButtonRule::kMatch), width, 60, kDepth + 2);
  uibuild::LabelChild(*uibuild::Child(*o, "Text"), "Label", caption, 22, width - 10, 52,
                      kDepth + 3);
  o->AddComponent<engine::ui::BoxCollider>()->size = {static_cast<float>(width), 60};
  auto* button = o->AddComponent<engine::ui::Button>();
  button->tweenTarget = o->FindChild("Button")->GetComponent<engine::ui::Sprite>();
  if (onClick) button->onClick += std::move(onClick);
  return o->AddComponent<ButtonRule>();
}

std::string Caption(const RuleField& row, int32_t value) {
  if (row.paramName() == "allottedTime" && value == 0) return "無制限";
  return DfRule::FindField(row.paramName())->FormatValue(value);
}

void BuildBoolParts(engine::Object& o, RuleField* row) {
  ButtonRule* on = RuleButton(o, "On", "ON", 96, 120, [row] { row->Click(row->Int2Obj(1)); });
  ButtonRule* off = RuleButton(o, "Off", "OFF", 96, 224, [row] { row->Click(row->Int2Obj(0)); });
  row->onUpdate = [row, on, off] {
    on->SetValue(row->value() != 0, true);
    off->SetValue(row->value() == 0, true);
  };
}

void BuildPopupParts(engine::Object& o, RuleField* row, RuleView* view) {
  engine::Object* popup = uibuild::Child(o, "PopupList", 172, 0);
  std::vector<RuleFieldDropdown::Item> items;
  for (int32_t v : RuleDetailLayout::Items(row->paramName()))
    items.push_back({v, Caption(*row, v)});
  RuleFieldDropdown* dropdown = RuleFieldDropdown::Build(*popup, std::move(items), kDepth + 10);
  ButtonRule* open = RuleButton(*popup, "ButtonOpen", "", 200, 0, [row, view, dropdown] {
    if (!view->changable()) return;
    if (dropdown->isOpen()) {
      dropdown->Close();
      return;
    }
    dropdown->Open(row->value(), [row](int32_t answer) { row->Click(row->Int2Obj(answer)); });
  });
  engine::ui::Label* label =
      open->object().FindChild("Text/Label")->GetComponent<engine::ui::Label>();
  engine::ui::Label* sec = nullptr;
  if (row->kind() == RuleField::Kind::AllottedTime)
    sec = uibuild::LabelChild(open->object(), "Sec", "秒", 20, 40, 40, kDepth + 3, 74, 0);
  row->onUpdate = [row, label, sec] {
    const int32_t v = row->value();
    label->SetText(Caption(*row, v));
    if (sec == nullptr) return;
    const bool infinite = v == 0;
    label->object().SetLocalPosition({infinite ? 0.0f : -14.0f, 0, 0});
    sec->SetAlpha(infinite ? 0.0f : 1.0f);
  };
}

}  // namespace

WindowRuleDetail::~WindowRuleDetail() = default;

RuleField* WindowRuleDetail::row(std::string_view paramName) const {
  for (const auto& r : rows_)
    if (r->paramName() == paramName) return r.get();
  return nullptr;
}

void WindowRuleDetail::OnButtonClose() {
  if (ruleView_ != nullptr) ruleView_->UpdateRule();
  engine::Object::Destroy(&object());
}

WindowRuleDetail* WindowRuleDetail::Open(RuleView& view, std::string_view buttonName,
                                         bool withShuffle) {
  engine::Object* uiRoot = engine::Object::FindWithTag("UIRoot");
  engine::Object* root =
      uibuild::Child(uiRoot != nullptr ? *uiRoot : view.object(), "WindowRuleDetail");
  const auto layout = RuleDetailLayout::Rows(buttonName, withShuffle);
  const float height = kRowPitch * static_cast<float>(layout.size()) + 180;
  uibuild::SpriteChild(*root, "Shade", "ui", "white", 2000, 3000, kDepth - 1)
      ->SetColor({0, 0, 0, 0.6f});
  root->AddComponent<engine::ui::BoxCollider>()->size = {2000, 3000};
  root->AddComponent<engine::ui::Panel>()->depth = kPanelDepth;
  uibuild::SpriteChild(*root, "Frame", "ui", "list_player_base", 600, static_cast<int>(height),
                       kDepth);
  auto* window = root->AddComponent<WindowRuleDetail>();
  window->ruleView_ = &view;
  const float top = height / 2 - 60;
  for (size_t i = 0; i < layout.size(); ++i) {
    const RuleRowLayout& l = layout[i];
    window->rows_.push_back(std::make_unique<RuleField>(std::string(l.paramName), l.kind));
    RuleField* row = window->rows_.back().get();
    engine::Object* o = uibuild::Child(*root, "Row_" + std::string(l.paramName), -110,
                                       top - kRowPitch * static_cast<float>(i));
    const std::string key(l.paramName);
    row->SetTitle(RuleButton(*o, "Title", OptionCaptions::Of(key), 220, -70,
                             [key] { WindowRuleHelp::Show(key); }));
    if (l.kind == RuleField::Kind::Bool)
      BuildBoolParts(*o, row);
    else
      BuildPopupParts(*o, row, &view);
    if (l.parent >= 0) window->rows_[static_cast<size_t>(l.parent)]->AddChild(row);
  }
  for (const auto& r : window->rows_) r->Start(&view);
  uibuild::ButtonChild(*root, "ButtonClose", "button_blue", "閉じる", 200, 70, kDepth + 2, 0,
                       -height / 2 + 60, [window] { window->OnButtonClose(); });
  return window;
}

}  // namespace daifugo
