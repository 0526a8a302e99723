#pragma once
// The controller of the "Boot" scene, the first scene of every run. Its start task prepares
// the process-wide services in a fixed order of sixteen logged phases: the splash, the
// unfinished-boot counter and its help dialog, the asset download screen, the account's status
// request with its transfer and new-id answers, a pending bug report, a rejected name, the
// icon block, the ad layer, push registration, the microphone check and the networking
// settings; then it fades over to "Title", or to "Lobby" for an accepted invitation.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/net/NetTypes.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

namespace daifugo {

class ConnectorGetStatus;
class Dialog;
class FeatherManager_vol2;

class BootController : public engine::Component {
 public:
  static constexpr std::string_view kSceneName = "Boot";
  static constexpr std::string_view kTitleScene = "Title";
  static constexpr std::string_view kLobbyScene = "Lobby";
  static constexpr std::string_view kUnexpectedError = "予期せぬエラーが発生しました。";
  static constexpr std::string_view kHelpPath = "/help.html#97";
  static constexpr int kPhaseCount = 16;
  static constexpr int kDesignWidth = 480;
  static constexpr int kDesignHeight = 852;

  engine::Ref<engine::Object> connecting;
  engine::Ref<engine::ui::Sprite> splash;
  engine::Ref<engine::Object> downloadRoot;
  engine::Ref<engine::ui::Label> percent;
  float percentSpeed = 10;
  float downloadPercent = 0;
  float downloadPercentDisp = 0;
  engine::Ref<FeatherManager_vol2> featherManager_2;
  bool dropFeatherFlag = true;
  static constexpr double kFeatherInterval = 0.4;
  static constexpr float kFeatherDrag = 1;
  bool awaked = false;

  // The networking service's settings as the app configured them (the relay's address and
  // the application id); the boot fixes the protocol and the region and hands them over.
  static inline engine::net::NetSettings netSettings;

  // The boot scene's one message box (the push opt-in prompt).
  Dialog* dialog();
  // Voice chat is switched off when the microphone may not be used; true when it was.
  static bool TurnVoiceChatOffWithoutMicrophone();
  // The end of the boot: "Title", or "Lobby" after an accepted invitation.
  static void LoadTitle();
  static void LoadLobby();

  // The consecutive boots that have not reached the end of the title's start-up.
  static std::int32_t bootCnt();
  static void SetBootCnt(std::int32_t count);
  static void ClearBootCount();
  // The boot-error dialog shows on a boot whose stored count is even and at least 2.
  static bool ShowsBootError(std::int32_t count) { return count >= 1 && count % 2 == 0; }
  // The phase log line: "[BootController]Phase{n}(Time Required = {s})".
  static std::string PhaseLine(int phase, double seconds);
  // The percentage text of the download screen (two decimals).
  static std::string FormatPercent(float value);
  // One easing step of the shown download progress toward the real one.
  static float EaseToward(float shown, float real, float speed);

  // Builds the scene: UI root, splash, connecting indicator, download screen and the controller
  // tagged "GameController" (registered as "Boot" by the app).
  static void BuildScene();

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Task Run();
  engine::Task Splash();
  engine::Task CheckBootCount();
  engine::Task Download();
  engine::Task EasePercent();
  engine::Task DropFeathers();
  engine::Task RequestStatus();
  engine::Task SendBugReport();
  engine::Task UploadDefaultNameIfRejected();
  engine::Task RegisterPush();
  void ApplyNetSettings();
  void LeaveBoot();
  void LogPhase(int phase);
  void ShowConnecting(bool shown);

  double phaseStart_ = 0;
};

}  // namespace daifugo
