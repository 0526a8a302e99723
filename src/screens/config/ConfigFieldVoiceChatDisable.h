// The row that stands for voice chat outside friends rooms: both its title and its button
// look disabled; the title opens the voice-chat help, the button says why voice chat is not
// available here.
#pragma once

#include <string_view>

#include "engine/Component.h"

namespace daifugo {

class ButtonConfig;

class ConfigFieldVoiceChatDisable : public engine::Component {
 public:
  static constexpr std::string_view kMessage =
      "「友達登録済みのプレイヤーと対戦」\r\n以外ではボイスチャットは\r\n行なえません。";

  ButtonConfig* title = nullptr;
  ButtonConfig* buttonOpen = nullptr;

  void Start() override;
  void OnButtonTitle();
  void OnButtonOpen();

  static ConfigFieldVoiceChatDisable* Build(engine::Object& parent, float y, int depth);
};

}  // namespace daifugo
