#pragma once
// The boot's help dialog after repeated unfinished boots: help opens the help page of the
// game server, support writes the "Boot" support mail, close hides the dialog and lets the
// boot go on.

#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Object.h"

namespace daifugo {

class DialogBootError : public engine::Component {
 public:
  static constexpr std::string_view kMessage =
      "起動が正常に完了しなかったようです。\n問題が続く場合はヘルプをご覧いただくか\nサポートへお問い合わせください。";

  // The help page's address: the game server's base address and "/help.html#97".
  static std::string HelpUrl();
  void OnButtonHelp();
  void OnButtonSupport();
  void OnButtonClose();

  // Builds the dialog over the boot screen ("UIRoot/Gui") and returns its object.
  static engine::Object* Open();
};

}  // namespace daifugo
