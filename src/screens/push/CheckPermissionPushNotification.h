// The check beside the push option row: switching push on needs the system to allow the
// app's notifications; before the push manager has run once, the opt-in question of the
// options screen is asked instead, and it sets the value itself.
#pragma once

#include <functional>
#include <string_view>

#include "engine/Component.h"

namespace daifugo {

class ConfigField;
class Dialog;

class CheckPermissionPushNotification : public engine::Component {
 public:
  static constexpr std::string_view kDeviceOffMessage =
      "端末のプッシュ通知の設定を\r\n有効にしてください。";

  // Whether the row may take the value now.
  static bool CheckParam(bool on, Dialog* dialog, std::function<void()> updateRow);
  // Joins the row's value check (the row's own veto, if any, still asked first).
  static void Attach(ConfigField& row);
};

}  // namespace daifugo
