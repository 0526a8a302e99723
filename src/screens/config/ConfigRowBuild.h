// Builds option rows in the layout the row kinds expect: a "Title" (tapping it opens the
// option's help), then "On"/"Off", "PopupList/ButtonOpen" with "PopupList/DropdownList", or
// a slider. Each row is bound at once; its clicks bind when its scene starts.
#pragma once

#include <string_view>
#include <vector>

#include "screens/rules/RuleFieldDropdown.h"

namespace engine {
class Object;
}

namespace daifugo {

class ButtonConfig;
class ConfigFieldBool;
class ConfigFieldPopup;
class ConfigFieldSlider;

class ConfigRowBuild {
 public:
  ConfigRowBuild() = delete;
  static constexpr float kPitch = 60;

  static ConfigFieldBool* Bool(engine::Object& parent, std::string_view paramName, float y,
                               int depth);
  // items: the list's entries by index (a switch: 0 = on, 1 = off).
  static ConfigFieldPopup* Popup(engine::Object& parent, std::string_view paramName,
                                 std::vector<RuleFieldDropdown::Item> items, float y, int depth);
  static ConfigFieldSlider* Slider(engine::Object& parent, std::string_view paramName, float y,
                                   int depth);
  // The choices of the settings shown as drop-downs.
  static std::vector<RuleFieldDropdown::Item> ItemsOf(std::string_view paramName);
  // A title or button in ButtonConfig's layout; a title opens the option's help.
  static ButtonConfig* Button(engine::Object& parent, std::string_view name,
                              const std::string& caption, int width, float x, int depth);
};

}  // namespace daifugo
