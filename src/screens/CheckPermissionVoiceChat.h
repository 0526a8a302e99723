// The check beside the voice-chat option row: switching voice chat on (or to listen-only)
// first makes sure the microphone permission is there. Without it the permission is asked
// for and the change waits; a grant applies the value, a refusal explains how to allow it.
#pragma once

#include <functional>
#include <string_view>

#include "engine/Component.h"

namespace daifugo {

class ConfigField;
class Dialog;

class CheckPermissionVoiceChat : public engine::Component {
 public:
  static constexpr std::string_view kRefusedMessage =
      "ボイスチャットに\r\n必要な権限がありません。\r\n\r\n端末の設定から\r\nマイクを許可してください。";
  static constexpr std::string_view kNoRuntimeMessage =
      "ボイスチャットを行うには\r\n端末の設定から\r\nマイクを許可してください。";

  // Applies a value to the row once the permission was granted (the row's SetParam).
  std::function<void(int)> setParam;

  // Whether the row may take the value now (OFF 0, ON 1, Mute 2).
  bool CheckParamVoiceChat(int value);
  // The check as the row's value-check hook.
  std::function<bool(int)> AsValueCheck();
  // Puts the check on that voice-chat row: the row asks it before each change, and a later
  // grant applies the value through the row.
  static CheckPermissionVoiceChat& AttachTo(ConfigField& row);

 private:
  static Dialog* SceneDialog();
  static void OpenDialog(std::string_view message, std::function<void()> onOk);
};

}  // namespace daifugo
