// Friend-match invitations by push: the device's registration with the game server, the
// one-time opt-in prompt, the invitation pending from a message (one received while the app
// runs, or the one it was opened with), its dialog and the way into the invited room; and
// the sending of invitations for the room's host.
//
// A component singleton kept across scenes; it carries the push bridge. The invitation dialog
// is the current scene's own instance, so that it sits under the scene's UI root and takes
// its touches.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Ref.h"
#include "engine/Task.h"
#include "foundation/storage/PreferenceKeys.h"
#include "foundation/storage/PreferenceValueBool.h"
#include "foundation/storage/SingletonComponent.h"
#include "screens/push/DialogPushNotification.h"
#include "screens/push/PushRecieveData.h"
#include "services/LobbyMode.h"

namespace daifugo {

class Dialog;
class PushNotificationPlugin;

class PushNotificationManager : public SingletonComponent<PushNotificationManager> {
 public:
  using RecieveData = PushRecieveData;
  using Result = DialogPushNotification::Result;
  enum class DeviceSetting { Unknown = 0, On = 1, Off = 2 };

  static constexpr std::string_view kConfirmRegist =
      "プッシュ通知を有効にしますか？\r\n\r\nプッシュ通知を有効にすると\r\n友達対戦の招待通知が届きます。\r\nこの設定は後で変更できます。";
  static constexpr std::string_view kConfirmRegistInConfig =
      "プッシュ通知を有効にしますか？\r\n\r\nプッシュ通知を有効にすると\r\n友達対戦の招待通知が届きます。";
  static constexpr std::string_view kConfirmedFormat =
      "プッシュ通知を{0}にしました。\r\n\r\nこの設定を変更する場合は\r\n「オプション」画面から\r\n変更してください。";
  static constexpr std::string_view kConfirmedInConfigFormat = "プッシュ通知を{0}にしました。";
  static constexpr std::string_view kOn = "有効";
  static constexpr std::string_view kOff = "無効";
  static constexpr std::string_view kGameScene = "Game";
  static constexpr std::string_view kLobbyScene = "Lobby";

  engine::Ref<PushNotificationPlugin> plugin;
  engine::Ref<DialogPushNotification> dialog;
  bool initialized = false;
  PreferenceValueBool dispConfirmRegist{std::string(PreferenceKeys::kPushPromptDone), false, true};
  std::optional<RecieveData> recieveData;
  bool lastHasPassword = false;

  // ---- registration ----
  engine::Task Init();
  engine::Task Register();
  engine::Task Unregister();
  static bool IsRegistered();
  bool IsNeedRegister() const;
  static DeviceSetting GetDeviceSetting();

  // ---- the opt-in prompt ----
  bool CheckDispConfirmRegist();
  engine::Task DispConfirmRegist(Dialog& box);
  // The options screen's form; `updateRow` refreshes the push row's look.
  engine::Task DispConfirmRegistInConfig(Dialog& box, std::function<void()> updateRow);

  // ---- the pending invitation ----
  void GetRecieveData();
  bool HasRecieveData() const { return recieveData.has_value(); }
  bool HasRecieveData(services::LobbyMode mode) const;
  services::LobbyMode GetLobbyMode() const;
  void SetLobbyMode();
  void ClearRecieveData() { recieveData.reset(); }
  // The dialog for the pending invitation; the callback gets the answer once (No at once,
  // unseen, when the inviter is not a friend or nothing is pending).
  void OpenDialog(std::function<void(Result)> callback);
  bool isOpenDialog() const;

  // ---- sending ----
  // "exec_send_pn" for the current game; the callback gets whether it was sent.
  engine::Task SendNotify(std::string message, std::vector<std::int32_t> targets,
                          std::string password, std::function<void(bool)> callback);

 protected:
  void OnCreate() override;

 private:
  void OnRecieveRemoteNotification();
  // Yes to an invitation that came while the app ran: into the lobby of its mode.
  void FollowInvitation();
  // The bridge's dependency check, run once per process: the stand-in's messages start with it.
  engine::Task EnsurePushService();
  engine::Task DispConfirm(Dialog& box, std::string_view question, std::string_view confirmed,
                           std::function<void()> updateRow);

  bool serviceChecked_ = false;
};

}  // namespace daifugo
