/*
 * Builds the window from a layout list. Each entry yields a RuleField, owned by the window's
 * rows_, and a scene object with a title plus either an ON/OFF pair or a drop-down. Button
 * callbacks capture their row by reference and hand clicks to it. The rows are started against the
 * rule view only after the loop has built and linked every one of them.
 */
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
#include "screens/rules/ButtonRuleOpenHelp.h"
#include "screens/rules/RuleDetailLayout.h"
#include "screens/rules/RuleField.h"
#include "screens/rules/RuleFieldAllottedTime.h"
#include "screens/rules/RuleFieldBool.h"
#include "screens/rules/RuleFieldDropdown.h"
#include "screens/rules/RuleFieldPopup.h"
#include "screens/rules/RuleView.h"

namespace daifugo {
namespace {

// Base depth inside the panel: the shade sits one below, the frame on it, button backgrounds 2
// above, captions 3 above and drop-down lists 10 above, so an open list covers the rows under it.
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
  // BuildTitle passes an empty function, which must not be added as a handler; the title's click
  // belongs to ButtonRuleOpenHelp instead.
  if (onClick) button->onClick += std::move(onClick);
  return o->AddComponent<ButtonRule>();
}

std::string Caption(const RuleField& row, int32_t value) {
  // Zero turn time means no limit and gets its own caption; for other options zero is formatted
  // like any other value.
  if (row.paramName() == "allottedTime" && value == 0) return "無制限";
  return DfRule::FindField(row.paramName())->FormatValue(value);
}

void BuildBoolParts(engine::Object& o, RuleFieldBool& row) {
  // The positions leave a gap of 8 between the two buttons: 224 - 120 - 96.
  row.buttonOn = RuleButton(o, "On", "ON", 96, 120, [&row] { row.OnButtonOn(); });
  row.buttonOff = RuleButton(o, "Off", "OFF", 96, 224, [&row] { row.OnButtonOff(); });
}

void BuildPopupParts(engine::Object& o, RuleFieldPopup& row) {
  engine::Object* popup = uibuild::Child(o, "PopupList", 172, 0);
  std::vector<RuleFieldDropdown::Item> items;
  // Each item pairs the raw rule value with its caption.
  for (int32_t v : RuleDetailLayout::Items(row.paramName())) items.push_back({v, Caption(row, v)});
  row.dropdown = RuleFieldDropdown::Build(*popup, std::move(items), kDepth + 10);
  row.buttonOpen = RuleButton(*popup, "ButtonOpen", "", 200, 0, [&row] { row.OnButtonOpen(); });
  // The button was built with an empty caption; the row keeps this label so that the text can be
  // set later.
  row.label = row.buttonOpen->object().FindChild("Text/Label")->GetComponent<engine::ui::Label>();
  auto* time = dynamic_cast<RuleFieldAllottedTime*>(&row);
  // Only the turn-time row goes on to get the seconds unit beside its value.
  if (time == nullptr) return;
  time->sec =
      uibuild::LabelChild(row.buttonOpen->object(), "Sec", "秒", 20, 40, 40, kDepth + 3, 74, 0);
  time->labelTPos = {-14, 0, 0};
}

// The row's title, whose click opens the help of the row's option.
ButtonRule* BuildTitle(engine::Object& o, const RuleField& row) {
  ButtonRule* title = RuleButton(o, "Title", OptionCaptions::Of(row.paramName()), 220, -70, {});
  title->object().AddComponent<ButtonRuleOpenHelp>()->Bind(row);
  return title;
}

}  // namespace

WindowRuleDetail::~WindowRuleDetail() = default;

RuleField* WindowRuleDetail::row(std::string_view paramName) const {
  // Rows are searched in layout order and the first match wins. The pointer stays owned by rows_,
  // so it must not outlive the window.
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
  // Without an object tagged UIRoot the window hangs under the view's own object.
  engine::Object* root =
      uibuild::Child(uiRoot != nullptr ? *uiRoot : view.object(), "WindowRuleDetail");
  const auto layout = RuleDetailLayout::Rows(buttonName, withShuffle);
  // With 3 rows the height is 76 * 3 + 180 = 408, so top is 144, the rows sit at 144, 68 and -8,
  // and the close button at -144.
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
    window->rows_.push_back(RuleField::Make(std::string(l.paramName), l.kind));
    // This pointer and the references in the callbacks survive growth of rows_, because the vector
    // moves the unique_ptrs and not the fields.
    RuleField* row = window->rows_.back().get();
    engine::Object* o = uibuild::Child(*root, "Row_" + std::string(l.paramName), -110,
                                       top - kRowPitch * static_cast<float>(i));
    row->SetTitle(BuildTitle(*o, *row));
    // A row that is not on/off must be a popup row: the reference cast below throws std::bad_cast
    // for another kind.
    if (auto* onOff = dynamic_cast<RuleFieldBool*>(row))
      BuildBoolParts(*o, *onOff);
    else
      BuildPopupParts(*o, dynamic_cast<RuleFieldPopup&>(*row));
    // The parent is an index into rows_, negative for none. Rows are appended in layout order, so
    // a parent must come before its children in the layout.
    if (l.parent >= 0) window->rows_[static_cast<size_t>(l.parent)]->AddChild(row);
  }
  // Kept out of the loop above so that a row starts with its parts and all its children in place.
  for (const auto& r : window->rows_) r->Start(&view);
  uibuild::ButtonChild(*root, "ButtonClose", "button_blue", "閉じる", 200, 70, kDepth + 2, 0,
                       -height / 2 + 60, [window] { window->OnButtonClose(); });
  return window;
}

}  // namespace daifugo
