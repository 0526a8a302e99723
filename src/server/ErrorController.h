#pragma once
// The way out of every fatal failure, and the controller of the "Error" scene. The static
// entry points take the first request (message and mode) until the scene has been left again,
// and load the scene at once, without the fading transition. The scene shows the message and
// the buttons of the mode: back to the title or the lobby, quit, update the app, or write to
// support. A pending bug report is uploaded when the scene starts.

#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/ui/Label.h"

namespace daifugo {

class ErrorController : public engine::Component {
 public:
  enum class Mode {
    TitleOrResume = 0,
    Title = 1,
    ExitGameAndSupport = 2,
    ExitGame = 3,
    Versionup = 4
  };

  static constexpr std::string_view kSceneName = "Error";
  static constexpr std::string_view kExitSentence = "\r\nアプリを終了します。";
  static constexpr std::string_view kVersionupMessage =
      "新しいバージョンがあります。\r\n\r\nアプリの更新を行なってください。";
  static constexpr std::string_view kNoNetworkMessage =
      "通信出来ません。\r\n通信状態をご確認ください。";
  static constexpr std::string_view kBanWord = "禁止行為";

  // ---- entry points ----
  static void LoadLevelInGame(std::string_view message);
  static void LoadLevelInLobby(int disconnectCause);
  static void LoadLevelInLobby(std::string_view message);
  static void LoadLevelExit(std::string_view message, bool support);
  static void LoadLevelVersionup();
  static void LoadLevel(std::string_view message, Mode mode);
  static std::string CreateErrorMessage();
  static std::string CreateErrorMessage(int disconnectCause);

  static bool loaded();
  static const std::string& errorMessage();
  static Mode mode();
  // The error scene has been left: the next request is taken again.
  static void Leave();

  // ---- the scene ----
  engine::Ref<engine::ui::Label> messageLabel;
  engine::Ref<engine::Object> window;
  engine::Ref<engine::Object> buttonTitle;
  engine::Ref<engine::Object> buttonResume;
  engine::Ref<engine::Object> buttonExit;
  engine::Ref<engine::Object> buttonVersionup;
  engine::Ref<engine::Object> buttonMail;

  void OnButtonResume();
  void OnButtonTitle();
  void OnButtonExit();
  void OnButtonVersionup();
  void OnButtonMail();
  // The support mail's kind for a message: "Ban" for the server's ban wording, else "Error".
  static std::string MailKind(std::string_view message);

  // Builds the scene: a UI root, the window with the label and the five buttons, and the
  // controller tagged "GameController" (registered as "Error" by the app).
  static void BuildScene();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void LoadNextLevelIf(const std::string& levelName);
  engine::Task SendBugReport();
  engine::Task QuitAfterStorePage();
};

}  // namespace daifugo
