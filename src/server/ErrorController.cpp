#include "server/ErrorController.h"

#include "server/ClientDevice.h"
#include "server/ServerLog.h"

namespace daifugo {
namespace {

struct ErrorState {
  bool loaded = false;
  std::string message;
  ErrorController::Mode mode = ErrorController::Mode::TitleOrResume;
};

ErrorState& State() {
  static ErrorState state;
  return state;
}

}  // namespace

std::string ErrorController::CreateErrorMessage() {
  std::string message = "通信エラーが発生しました。";
  if (ClientDevice::Read().reachability == "ReachableViaCarrierDataNetwork") {
    message +=
        "\n通信状態をご確認ください。\r\n通信速度が制限されている場合は\r\nWi-Fiをご利用ください。";
  }
  return message;
}

void ErrorController::LoadLevelExit(std::string_view message, bool support) {
  const std::string text =
      message.empty() ? CreateErrorMessage() + std::string(kExitSentence) : std::string(message);
  LoadLevel(text, support ? Mode::ExitGameAndSupport : Mode::ExitGame);
}

void ErrorController::LoadLevelVersionup() {
  LoadLevel(kVersionupMessage, Mode::Versionup);
}

void ErrorController::LoadLevel(std::string_view message, Mode mode) {
  ErrorState& state = State();
  if (state.loaded) return;  // the first failure's message and mode win
  state.loaded = true;
  state.message = std::string(message);
  state.mode = mode;
  ServerLog::Write("ErrorController: mode=" + std::to_string(static_cast<int>(mode)));
}

bool ErrorController::loaded() {
  return State().loaded;
}
const std::string& ErrorController::errorMessage() {
  return State().message;
}
ErrorController::Mode ErrorController::mode() {
  return State().mode;
}
void ErrorController::Leave() {
  State().loaded = false;
}

}  // namespace daifugo
