// The options window over the table and the tutorial: the settings that matter during a game
// (sound, vibration or voice chat by mode, open hand, chat), a close button that saves them,
// an exit button and, at the table, a report button. In friends rooms the voice-chat rows
// stand in for the vibration row; elsewhere the voice-chat-unavailable row does and the
// window is one row shorter.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/Component.h"

namespace engine::ui {
class Grid;
class Sprite;
}  // namespace engine::ui

namespace daifugo {

class ConfigField;
class Dialog;

class WindowConfig : public engine::Component {
 public:
  static constexpr std::string_view kExitQuestion = "退室しますか。";
  static constexpr std::string_view kReportReason = "Send by Config";
  static constexpr float kCellHeight = 64;
  static constexpr int kWindowHeight = 560;

  ConfigField* fieldSound = nullptr;
  ConfigField* fieldVibration = nullptr;
  ConfigField* fieldOpenTefuda = nullptr;
  ConfigField* fieldChat = nullptr;
  ConfigField* fieldVoiceChat = nullptr;
  ConfigField* fieldVoiceChatVolume = nullptr;
  engine::Object* fieldVoiceChatDisable = nullptr;
  engine::ui::Grid* grid = nullptr;
  engine::ui::Sprite* window = nullptr;

  static constexpr std::string_view kTutorialExitQuestion =
      "チュートリアルを終了しますか？\r\n\r\nもう一度見る場合は\r\n[オプション]画面から\r\n"
      "[チュートリアル]を\r\n選んでください。";

  // At the table: leaving the room before the first round, the table's report text for a
  // reason.
  std::function<void()> onExitRoom;
  std::function<std::string(const std::string&)> createBugReport;

  void Start() override;
  void Open();
  void OnButtonClose();
  void OnButtonExit();
  void OnButtonReport();
  // The rows shown in the grid, top to bottom.
  int shownRows() const;

  // A closed window under the scene's UI root, laid out for the current lobby mode.
  static WindowConfig* Create();
  // Makes the window the tutorial's: its exit asks the tutorial's question and Yes runs
  // onExitTutorial (the table's exit and report are not offered).
  void SetTutorialExit(std::function<void()> onExitTutorial);
  bool inTutorial() const { return static_cast<bool>(onExitTutorial_); }

 private:
  void LayOutForMode(bool friends);
  void SaveAndDestroy();
  void ExitRoom();
  void AskTutorialExit(Dialog& dialog);

  std::function<void()> onExitTutorial_;
};

}  // namespace daifugo
