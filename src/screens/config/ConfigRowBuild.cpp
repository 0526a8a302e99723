/*
 * Assembles option rows from UI parts and attaches the field component that drives each one. Every
 * row starts with a title button from Row, and the kind's own controls are placed to its right.
 * Setup comes last because the fields look their parts up among the row's children. Object names
 * such as "PopupList" and "ButtonOpen" are therefore part of the contract with the field classes.
 */
#include "screens/config/ConfigRowBuild.h"

#include <string>

#include "engine/Object.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "foundation/ui/UiBuild.h"
#include "screens/OptionCaptions.h"
#include "screens/config/ButtonConfig.h"
#include "screens/config/ButtonConfigOpenHelp.h"
#include "screens/config/ConfigFieldBool.h"
#include "screens/config/ConfigFieldPopup.h"
#include "screens/config/ConfigFieldSlider.h"
#include "screens/rules/ButtonRule.h"

namespace daifugo {
namespace {

constexpr float kTitleX = -170;
constexpr float kPartsX = 130;

engine::Object* Row(engine::Object& parent, std::string_view paramName, float y, int depth) {
  engine::Object* row = uibuild::Child(parent, "Row_" + std::string(paramName), 0, y);
  ButtonConfig* title =
      ConfigRowBuild::Button(*row, "Title", OptionCaptions::Of(paramName), 240, kTitleX, depth);
  title->object().AddComponent<ButtonConfigOpenHelp>();
  return row;
}

}  // namespace

// Puts the Button, its collider and the ButtonConfig on one object, with the sprite and label as
// children, so callers can get from the returned ButtonConfig to the click handler through
// object().
ButtonConfig* ConfigRowBuild::Button(engine::Object& parent, std::string_view name,
                                     const std::string& caption, int width, float x, int depth) {
  engine::Object* o = uibuild::Child(parent, std::string(name), x, 0);
  engine::ui::Sprite* back =
      uibuild::SpriteChild(*o, "Button", "ui", std::string(ButtonRule::kMatch), width, 52, depth);
  // The label is 12 narrower than the button, so a 240 wide title leaves 228 for its text, and it
  // sits one depth above the sprite.
  uibuild::LabelChild(*uibuild::Child(*o, "Text"), "Label", caption, 24, width - 12, 46, depth + 1);
  o->AddComponent<engine::ui::BoxCollider>()->size = {static_cast<float>(width), 52};
  o->AddComponent<engine::ui::Button>()->tweenTarget = back;
  return o->AddComponent<ButtonConfig>();
}

ConfigFieldBool* ConfigRowBuild::Bool(engine::Object& parent, std::string_view paramName, float y,
                                      int depth) {
  engine::Object* row = Row(parent, paramName, y, depth);
  // The centres are 120 apart (70 and 190) and each button is 110 wide, which leaves a gap of 10.
  Button(*row, "On", "ON", 110, kPartsX - 60, depth);
  Button(*row, "Off", "OFF", 110, kPartsX + 60, depth);
  auto* field = row->AddComponent<ConfigFieldBool>();
  field->Setup(paramName);
  return field;
}

ConfigFieldPopup* ConfigRowBuild::Popup(engine::Object& parent, std::string_view paramName,
                                        std::vector<RuleFieldDropdown::Item> items, float y,
                                        int depth) {
  engine::Object* row = Row(parent, paramName, y, depth);
  engine::Object* popup = uibuild::Child(*row, "PopupList", kPartsX, 0);
  // depth + 20 keeps the list clear of the row's own parts, which use depth and depth + 1.
  RuleFieldDropdown::Build(*popup, std::move(items), depth + 20);
  // The caption starts empty; ConfigFieldPopup::UpdateTitle fills in the current choice.
  Button(*popup, "ButtonOpen", "", 230, 0, depth);
  auto* field = row->AddComponent<ConfigFieldPopup>();
  field->Setup(paramName);
  return field;
}

ConfigFieldSlider* ConfigRowBuild::Slider(engine::Object& parent, std::string_view paramName,
                                          float y, int depth) {
  engine::Object* row = Row(parent, paramName, y, depth);
  constexpr int kWidth = 230;
  engine::ui::Sprite* groove =
      uibuild::SpriteChild(*row, "Slider", "ui", "white", kWidth, 16, depth, kPartsX, 0);
  groove->SetColor(engine::Color::FromBytes(70, 80, 92));
  // The left pivot at -230 / 2 = -115 pins the fill to the groove's left end, so a change of width
  // moves only its right end.
  engine::ui::Sprite* fill =
      uibuild::SpriteChild(groove->object(), "Foreground", "ui", "white", kWidth, 16, depth + 1,
                           -static_cast<float>(kWidth) / 2, 0);
  fill->SetPivot(engine::ui::Pivot::Left);
  fill->SetColor(engine::Color::FromBytes(255, 196, 64));
  // The touch area is 50 high although the groove is only 16, so a tap slightly off the bar still
  // counts.
  groove->object().AddComponent<engine::ui::BoxCollider>()->size = {kWidth, 50};
  auto* slider = groove->object().AddComponent<engine::ui::Slider>();
  slider->foreground = fill;
  auto* field = row->AddComponent<ConfigFieldSlider>();
  field->Setup(paramName);
  return field;
}

// The numbering differs by setting: 0 is off for the two names tested here, but on for the
// fallback, which any other name gets.
std::vector<RuleFieldDropdown::Item> ConfigRowBuild::ItemsOf(std::string_view paramName) {
  if (paramName == "chat2") return {{0, "オフ"}, {1, "オン"}, {2, "フレンドのみ"}};
  if (paramName == "voiceChat") return {{0, "オフ"}, {1, "オン"}, {2, "ミュート"}};
  return {{0, "オン"}, {1, "オフ"}};
}

}  // namespace daifugo
