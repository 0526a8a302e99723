#pragma once
// The way out to the error scene. The scene itself is built later; until then the entry points
// record the first request's mode and message, as the scene would show them, and the app reads
// them from here.

#include <string>
#include <string_view>

namespace daifugo {

class ErrorController {
 public:
  enum class Mode {
    TitleOrResume = 0,
    Title = 1,
    ExitGameAndSupport = 2,
    ExitGame = 3,
    Versionup = 4
  };

  static void LoadLevelExit(std::string_view message, bool support);
  static void LoadLevelVersionup();
  static void LoadLevel(std::string_view message, Mode mode);
  static std::string CreateErrorMessage();

  static bool loaded();
  static const std::string& errorMessage();
  static Mode mode();
  // The error scene has been left: the next request is taken again.
  static void Leave();

  static constexpr std::string_view kExitSentence = "\r\nアプリを終了します。";
  static constexpr std::string_view kVersionupMessage =
      "新しいバージョンがあります。\r\n\r\nアプリの更新を行なってください。";
};

}  // namespace daifugo
