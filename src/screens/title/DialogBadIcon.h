#pragma once
// The notice that the user's icon was judged inappropriate, shown once per installation at
// the title's start-up; the help button opens the icon rules' help page.

#include <string>
#include <string_view>

#include "engine/Component.h"

namespace daifugo {

class DialogBadIcon : public engine::Component {
 public:
  static constexpr const char* kTemplate = "DialogBadIcon";
  static constexpr std::string_view kHelpPath = "/help.html#17";
  static constexpr std::string_view kText =
      "設定されたアイコン画像が\n不適切と判断されたため\n表示を停止しました。\n\n他のプレイヤーには\n初期アイコンが表示されます。\n\nアイコンの変更は「オプション」\nより行なってください。";

  void Open();
  // The close animation when the notice is shown.
  void Close();
  void OnButtonHelp();

  static std::string HelpUrl();
  static void Build(engine::Object& root);
  static void RegisterTemplate();
};

}  // namespace daifugo
