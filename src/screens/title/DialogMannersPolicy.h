#pragma once
// The manners policy read before the first nationwide game. Closing it accepts it and enters
// the nationwide lobby; the help button opens the policy's help page.

#include <string>
#include <string_view>

#include "engine/Component.h"

namespace daifugo {

class DialogMannersPolicy : public engine::Component {
 public:
  static constexpr const char* kTemplate = "DialogMannersPolicy";
  static constexpr std::string_view kHelpPath = "/help.html#16";
  static constexpr std::string_view kText =
      "全国対戦では、全国のプレイヤーと\n対戦します。\n\n・対戦中に退出しないでください\n・長時間の放置はやめましょう\n・相手を不快にさせるチャットや\n　ユーザー名は禁止です\n\n迷惑行為が確認されたアカウントは\n全国対戦を行えなくなります。\n\n楽しく遊べるよう、ご協力を\nお願いします。";

  void Open();
  // Accepts the policy and enters the nationwide lobby; nothing when the dialog is not shown.
  void Close();
  void OnButtonHelp();

  static std::string HelpUrl();
  static void Build(engine::Object& root);
  static void RegisterTemplate();
};

}  // namespace daifugo
