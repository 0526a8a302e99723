// Invitations by push against the local game server: devices take turns in one process, each
// with its own data folder, device token and files, as separate app processes would. A host
// sends from the invitation window; the friend's app receives by poll, shows the dialog and
// answers; the opt-in prompt and the registration reach the server.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "FriendsSceneFixture.h"
#include "engine/LocalClock.h"
#include "engine/sdk/ActivityClass.h"
#include "engine/sdk/PushClient.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiRoot.h"
#include "foundation/platform/PushNotificationPlugin.h"
#include "foundation/storage/Config.h"
#include "foundation/ui/CreateTemplate.h"
#include "foundation/ui/TemplateCache.h"
#include "online/RoomInfoRv.h"
#include "screens/lobby/LobbyController.h"
#include "screens/push/CheckPermissionPushNotification.h"
#include "screens/push/PushNotificationManager.h"
#include "screens/push/PushService.h"
#include "screens/push/WindowFriendListPN.h"
#include "screens/push/WindowSendPN.h"
#include "server/AppServerConnector.h"
#include "services/PushNotifications.h"
#include "services/Services.h"
#include "social/FriendViewLobby.h"
#include "wire/ProtocolCodec.h"

namespace daifugo {
namespace {

using engine::sdk::PushClient;
using Result = PushNotificationManager::Result;

constexpr const char* kPushScene = "PushScene";
constexpr const char* kGameScene = "Game";

// A scene with a UI root and a controller, as every screen has: the dialog, the overlay and
// the invitation dialog are made under it.
void BuildPushScene() {
  engine::Object* root = engine::Object::Create("UIRoot");
  root->SetTag("UIRoot");
  root->AddComponent<engine::ui::UiRoot>()->SetScreenSize(640, 1136);
  root->AddComponent<engine::ui::UiCamera>();
  root->AddComponent<engine::ui::UiEventSystem>();
  engine::Object* controller = engine::Object::Create("Controller");
  controller->SetTag("GameController");
  controller->AddComponent<TemplateCache>();
}

// 2026-12-19 10:05:00 on the local clock.
const std::int64_t kShownAt = engine::LocalClock::FromUnixSeconds(1'797'674'700);

struct PushDevice {
  testing::FriendsDevice device;
  std::string termId;
};

class PushInvitationTest : public testing::FriendsSceneFixture {
 protected:
  void SetUp() override {
    FriendsSceneFixture::SetUp();
    engine::SceneManager::Register(kPushScene, &BuildPushScene);
    engine::SceneManager::Register(kGameScene, &BuildPushScene);
    // Five minutes after the server's fixed send date, so the dialog's time line is the same on
    // every run.
    engine::LocalClock::SetSource([] { return kShownAt; });
  }
  void TearDown() override {
    engine::LocalClock::SetSource(nullptr);
    services::Services::Install(static_cast<services::PushNotifications*>(nullptr));
    PushClient::Reset();
    engine::sdk::ActivityClass::Reset();
    FriendsSceneFixture::TearDown();
  }

  // A new app process of that device: no push manager yet, the stand-in polling this server.
  PushDevice Start(const std::string& deviceId) {
    if (PushNotificationManager* old = PushNotificationManager::existing()) {
      engine::Object::Destroy(&old->object());
    }
    scene_.Frames(1);
    PushClient::Reset();
    PushClient::SetPollServer(server_->base());
    const testing::FriendsDevice device = SignIn(deviceId);
    services::Services::Install(&push_);  // as the app installs it
    Config::instance().pushNotification = true;
    return {device, AppServerConnector::termId()};
  }

  void Befriend(const std::string& a, const std::string& b) {
    const PushDevice second = Start(b);
    const PushDevice first = Start(a);
    ASSERT_EQ(Request(second.device.userId), FriendsManager::Result::Success);
    Start(b);
    FriendsManager::Result accepted = FriendsManager::Result::ErrorOther;
    RunUntilDone(FriendsManager::instance()->Accept(
        first.device.userId, [&](FriendsManager::Result r) { accepted = r; }));
    ASSERT_EQ(accepted, FriendsManager::Result::Success);
  }

  PushNotificationManager& Manager() { return *PushNotificationManager::instance(); }
  // The push notifications as the app installs them.
  PushService push_;

  void OpenScene(const char* name = kPushScene) {
    engine::SceneManager::LoadScene(name);
    scene_.Frames(2);
  }

  // A device's own "exec_send_pn", sent as its app would, without the window.
  bool SendAs(const std::string& message, const std::string& gameId,
              const std::string& password = "") {
    services::Services::Record().InitGame(gameId);
    std::optional<bool> sent;
    RunUntilDone(Manager().SendNotify(message, {}, password, [&](bool ok) { sent = ok; }));
    return sent.value_or(false);
  }

  // What the server holds for a token, taken off its queue.
  std::size_t Queued(const std::string& token) {
    auto request =
        engine::http::HttpClient::Instance().Post(server_->base() + "/push/poll", token, {});
    EXPECT_TRUE(RunUntil([&] { return request->isDone(); }));
    return PushClient::ParsePollAnswer(request->bytes()).size();
  }

  // The device's registration at the server, as its next status request reads it.
  void ExpectServerToken(const std::string& expected) {
    EXPECT_EQ(AppServerData::instance().pnToken(), expected);
  }

  DialogPushNotification* InvitationDialog() {
    engine::Object* o = engine::Object::Find("UIRoot/DialogPushNotification");
    return o ? o->GetComponent<DialogPushNotification>() : nullptr;
  }
  static std::string LabelText(const std::string& path) {
    engine::Object* o = engine::Object::Find(path);
    auto* label = o ? o->GetComponent<engine::ui::Label>() : nullptr;
    return label ? label->text() : "<none>";
  }
};

TEST_F(PushInvitationTest, TheOptInIsDueWithAFriendAndItsYesRegistersTheDeviceToken) {
  Start("device-optin-b");
  EXPECT_FALSE(Manager().CheckDispConfirmRegist());  // no friend: no prompt
  Befriend("device-optin-a", "device-optin-b");
  const PushDevice b = Start("device-optin-b");
  EXPECT_TRUE(Manager().CheckDispConfirmRegist());
  OpenScene();
  Dialog* box = TemplateCache::OfScene()->Get<Dialog>();
  engine::Task prompt = Manager().DispConfirmRegist(*box);
  ExpectDialog(std::string(PushNotificationManager::kConfirmRegist));
  Press("UIRoot/Dialog/Window/ButtonYes");
  PressOk(
      "プッシュ通知を有効にしました。\r\n\r\nこの設定を変更する場合は\r\n「オプション」画面から\r\n変更してください。");
  RunUntilDone(prompt);
  EXPECT_TRUE(RunUntil([&] { return Manager().initialized; }));
  EXPECT_TRUE(Config::instance().pushNotification);
  EXPECT_EQ(AppServerData::instance().pnToken(), PushClient::DeviceToken());
  EXPECT_TRUE(PushClient::polling());
  EXPECT_FALSE(Manager().CheckDispConfirmRegist());  // dealt with

  // A later start with the token registered: never prompted, the flag set at the first check.
  Start("device-optin-b");
  Manager().dispConfirmRegist.value(false);
  EXPECT_FALSE(Manager().CheckDispConfirmRegist());
  EXPECT_TRUE(Manager().dispConfirmRegist.value());
  EXPECT_EQ(AppServerData::instance().pnToken(), PushClient::DeviceToken());
  (void)b;
}

TEST_F(PushInvitationTest, NoAtThePromptTurnsPushOffAndUnregisters) {
  Befriend("device-no-a", "device-no-b");
  Start("device-no-b");
  RunUntilDone(Manager().Init());
  const std::string token = PushClient::DeviceToken();
  ExpectServerToken(token);
  OpenScene();
  Manager().dispConfirmRegist.value(false);
  engine::Task prompt = Manager().DispConfirmRegist(*TemplateCache::OfScene()->Get<Dialog>());
  Press("UIRoot/Dialog/Window/ButtonNo");
  PressOk(
      "プッシュ通知を無効にしました。\r\n\r\nこの設定を変更する場合は\r\n「オプション」画面から\r\n変更してください。");
  RunUntilDone(prompt);
  EXPECT_TRUE(RunUntil([&] { return Manager().initialized; }));
  EXPECT_FALSE(Config::instance().pushNotification);
  ExpectServerToken("");
  // The server no longer queues for the device: the friend's invitation reaches nobody.
  Start("device-no-a");
  EXPECT_FALSE(SendAs("遊ぼう", "game-no"));
  EXPECT_EQ(Queued(token), 0u);
}

TEST_F(PushInvitationTest, AnInvitationSentBeforeTheAppStartsIsPendingAfterInitAndYesKeepsIt) {
  Befriend("device-cold-a", "device-cold-b");
  const PushDevice host = Start("device-cold-a");
  Start("device-cold-b");
  RunUntilDone(Manager().Init());  // registers b's token

  Start("device-cold-a");
  ASSERT_TRUE(SendAs("  一緒に遊ぼう  ", "game-cold"));

  // b starts only now: the first poll runs inside the check, so Init finds the invitation.
  Start("device-cold-b");
  RunUntilDone(Manager().Init());
  ASSERT_TRUE(Manager().HasRecieveData());
  EXPECT_EQ(Manager().recieveData->gameId, "game-cold");
  EXPECT_EQ(Manager().recieveData->playerId, host.device.userId);
  EXPECT_EQ(Manager().recieveData->text, "一緒に遊ぼう");  // the server's form of the message
  EXPECT_TRUE(services::Services::Notifications().HasRecieveData());
  EXPECT_TRUE(lobby::LobbyController::HasRecieveData(services::LobbyMode::Friends));
  EXPECT_FALSE(lobby::LobbyController::HasRecieveData(services::LobbyMode::Password));

  OpenScene();
  std::optional<services::PushNotifications::Result> answer;
  services::Services::Notifications().OpenDialog(
      [&](services::PushNotifications::Result r) { answer = r; });
  ASSERT_TRUE(RunUntil([&] { return Shown("UIRoot/DialogPushNotification/Window"); }));
  scene_.Frames(15);
  EXPECT_TRUE(services::Services::Notifications().IsDialogOpen());
  EXPECT_EQ(LabelText("UIRoot/DialogPushNotification/Window/Heading"), "[FFFF00]一緒に遊ぼう");
  const std::string hostName = FriendsManager::instance()->GetFriend(host.device.userId)->name;
  EXPECT_EQ(
      LabelText("UIRoot/DialogPushNotification/Window/Message"),
      "友達登録済みのプレイヤーと対戦です。\n「" + hostName +
          "」の部屋に接続しますか？\n\n「あとで」を選んだ場合、再通知は\nタイトル画面で表示されます。");
  EXPECT_EQ(LabelText("UIRoot/DialogPushNotification/Window/Time"), "送信日時 12/19 10:00 (5分前)");
  EXPECT_TRUE(scene_.Snapshot("push_invitation_friends.png"));
  Press("UIRoot/DialogPushNotification/Window/ButtonYes");
  ASSERT_TRUE(RunUntil([&] { return answer.has_value(); }));
  EXPECT_EQ(*answer, services::PushNotifications::Result::Yes);
  EXPECT_FALSE(services::Services::Notifications().IsDialogOpen());
  // Yes keeps it for the lobby, which joins by the game id and then forgets it.
  services::Services::Notifications().SetLobbyMode();
  EXPECT_EQ(lobby::LobbyController::mode(), services::LobbyMode::Friends);
  ASSERT_TRUE(lobby::LobbyController::pendingInvitation().has_value());
  EXPECT_EQ(lobby::LobbyController::pendingInvitation()->gameId, "game-cold");
  lobby::LobbyController::ClearRecieveData();
  EXPECT_FALSE(services::Services::Notifications().HasRecieveData());
}

TEST_F(PushInvitationTest, ARunningAppGetsAPasswordInvitationByPollLaterKeepsItNoClearsIt) {
  Befriend("device-warm-a", "device-warm-b");
  const PushDevice host = Start("device-warm-a");
  const PushDevice guest = Start("device-warm-b");
  RunUntilDone(Manager().Init());
  OpenScene();
  // The host's request arrives while b runs: sent straight to the server as a's app would.
  MessagePackData user;
  user.Set("term_id", host.termId);
  user.Set("user_os", std::int32_t{1});
  user.Set("ver_app", "1.0.0");
  MessagePackData body;
  body.Set("user", user);
  body.Set("notify_message", "合言葉で");
  body.Set("password", "さくら");
  body.Set("game_id", "game-warm");
  body.Set("send_all", std::int32_t{1});
  auto request = engine::http::HttpClient::Instance().Post(
      server_->base() + "/index.php/exec_send_pn", body.Pack(), {});
  ASSERT_TRUE(RunUntil([&] { return request->isDone(); }));
  // Within one poll interval (2 s of engine time) the dialog is up.
  ASSERT_TRUE(RunUntil([&] { return Shown("UIRoot/DialogPushNotification/Window"); }));
  scene_.Frames(15);
  EXPECT_TRUE(Manager().HasRecieveData(services::LobbyMode::Password));
  EXPECT_EQ(Manager().GetLobbyMode(), services::LobbyMode::Password);
  EXPECT_EQ(
      LabelText("UIRoot/DialogPushNotification/Window/Message"),
      "合言葉を決めて対戦です。\n合言葉[FFFF00]「さくら」[FFFFFF]の\n部屋に接続しますか？\n\n「あとで」を選んだ場合、再通知は\nタイトル画面で表示されます。");
  EXPECT_TRUE(scene_.Snapshot("push_invitation_password.png"));
  Press("UIRoot/DialogPushNotification/Window/ButtonLater");
  EXPECT_TRUE(RunUntil([&] { return !services::Services::Notifications().IsDialogOpen(); }));
  EXPECT_TRUE(Manager().HasRecieveData());  // for the title screen

  // Back on the title: the same invitation again; No forgets it, the mode stays Password.
  std::optional<services::PushNotifications::Result> answer;
  services::Services::Notifications().OpenDialog(
      [&](services::PushNotifications::Result r) { answer = r; });
  Press("UIRoot/DialogPushNotification/Window/ButtonNo");
  ASSERT_TRUE(RunUntil([&] { return answer.has_value(); }));
  EXPECT_EQ(*answer, services::PushNotifications::Result::No);
  EXPECT_FALSE(Manager().HasRecieveData());
  EXPECT_EQ(Manager().GetLobbyMode(), services::LobbyMode::Password);
  (void)guest;
}

TEST_F(PushInvitationTest, TheCurrentGamesInvitationAndAStrangersAreNeverShown) {
  Befriend("device-drop-a", "device-drop-b");
  const PushDevice host = Start("device-drop-a");
  Start("device-drop-b");
  RunUntilDone(Manager().Init());
  const auto invitation = [&](const std::string& from, const std::string& gameId) {
    return PushClient::Data{{"game_id", gameId}, {"player_id", from},
                            {"password", ""},    {"title", "t"},
                            {"text", "来て"},    {"send_date", "2026-07-03 15:05:00"}};
  };
  services::Services::Record().InitGame("game-now");
  OpenScene(kGameScene);
  PushClient::DeliverMessage(invitation(host.device.userId, "game-now"));
  scene_.Frames(3);
  EXPECT_FALSE(Manager().HasRecieveData());
  EXPECT_EQ(InvitationDialog(), nullptr);

  // Another game's invitation from a friend shows, even in a game.
  PushClient::DeliverMessage(invitation(host.device.userId, "game-other"));
  ASSERT_TRUE(RunUntil([&] { return Shown("UIRoot/DialogPushNotification/Window"); }));
  const std::string time = LabelText("UIRoot/DialogPushNotification/Window/Time");
  EXPECT_TRUE(time.starts_with("送信日時 7/3 15:05 (") && time.ends_with("前)")) << time;
  Press("UIRoot/DialogPushNotification/Window/ButtonNo");
  EXPECT_TRUE(RunUntil([&] { return !Manager().HasRecieveData(); }));

  // Someone who is not a friend: No at once, nothing shown, nothing kept.
  OpenScene();
  PushClient::DeliverMessage(invitation("999999", "game-stranger"));
  scene_.Frames(3);
  EXPECT_FALSE(services::Services::Notifications().IsDialogOpen());
  EXPECT_FALSE(Manager().HasRecieveData());
}

TEST_F(PushInvitationTest, NotificationsOffInTheSystemSwitchThePushOptionOff) {
  Befriend("device-os-a", "device-os-b");
  Start("device-os-b");
  engine::sdk::ActivityClass::SetNotificationsEnabled(false);
  RunUntilDone(Manager().Init());
  EXPECT_FALSE(Config::instance().pushNotification);
  EXPECT_EQ(Manager().GetDeviceSetting(), PushNotificationManager::DeviceSetting::Off);
  EXPECT_TRUE(Manager().initialized);
}

TEST_F(PushInvitationTest, TheOptionsGuardAsksFirstThenFollowsTheSystemSetting) {
  Befriend("device-guard-a", "device-guard-b");
  Start("device-guard-b");
  OpenScene();
  Dialog* box = TemplateCache::OfScene()->Get<Dialog>();
  int rowUpdates = 0;
  const auto update = [&] { ++rowUpdates; };
  EXPECT_TRUE(CheckPermissionPushNotification::CheckParam(false, box, update));  // off: always
  Config::instance().pushNotification = false;
  // Never initialised: the options form of the question decides and sets the value itself.
  EXPECT_FALSE(CheckPermissionPushNotification::CheckParam(true, box, update));
  ExpectDialog(std::string(PushNotificationManager::kConfirmRegistInConfig));
  Press("UIRoot/Dialog/Window/ButtonYes");
  PressOk("プッシュ通知を有効にしました。");
  EXPECT_TRUE(Config::instance().pushNotification);
  EXPECT_EQ(rowUpdates, 1);
  EXPECT_TRUE(RunUntil([&] { return Manager().initialized; }));
  ExpectServerToken(PushClient::DeviceToken());
  // Initialised: yes while the system allows notifications, else refused with the reason.
  EXPECT_TRUE(CheckPermissionPushNotification::CheckParam(true, box, update));
  engine::sdk::ActivityClass::SetNotificationsEnabled(false);
  EXPECT_FALSE(CheckPermissionPushNotification::CheckParam(true, box, update));
  PressOk(std::string(CheckPermissionPushNotification::kDeviceOffMessage));
}

// ---- the host's window ----

class WindowSendPNTest : public PushInvitationTest {
 protected:
  // Opens the window for a friends room open to `admitted` (a room open to every friend when
  // empty).
  WindowSendPN& OpenWindow(const std::vector<std::int32_t>& admitted) {
    OpenScene();
    engine::net::RoomListEntry entry;
    entry.properties[std::string(RoomInfoRv::PROP_KEY_RULE)] =
        RoomInfoRv::CreateRuleString(DfRule());
    if (!admitted.empty()) RoomInfoRv::SetPermissions(entry.properties, admitted);
    WindowSendPN::RegisterTemplate();
    auto* window = CreateTemplate::Create<WindowSendPN>(WindowSendPN::kTemplate);
    window->Open(
        RoomInfoRv(entry, DfRule()), [] { return TemplateCache::OfScene()->Get<Dialog>(); },
        [] { return TemplateCache::OfScene()->Get<DialogConnecting>(); });
    scene_.Frames(2);
    return *window;
  }
  static constexpr const char* kWindow = "UIRoot/WindowSendPN/Window";
  static constexpr const char* kMessage = "UIRoot/WindowSendPN/Window/WindowMessage";
  static constexpr const char* kPicker = "UIRoot/WindowSendPN/Window/WindowFriendListPN";
};

TEST_F(WindowSendPNTest, TheHostInvitesTheAdmittedFriendWhoReceivesTheCheckedMessage) {
  Befriend("device-win-a", "device-win-b");
  Befriend("device-win-a", "device-win-c");
  Start("device-win-b");
  RunUntilDone(Manager().Init());
  const std::string tokenB = PushClient::DeviceToken();
  const PushDevice c = Start("device-win-c");
  RunUntilDone(Manager().Init());
  const std::string tokenC = PushClient::DeviceToken();
  const PushDevice b = Start("device-win-b");
  Start("device-win-a");
  services::Services::Record().InitGame("game-window");
  ASSERT_EQ(FriendsManager::instance()->friends.size(), 2u);

  WindowSendPN& window = OpenWindow({std::stoi(b.device.userId)});
  EXPECT_EQ(window.messageInput->value(), WindowSendPN::kDefaultMessage);
  EXPECT_EQ(LabelText(std::string(kMessage) + "/Heading"),
            "[FFFF00]「" + AppServerData::instance().userName() + "」からの招待です。");
  EXPECT_TRUE(scene_.Snapshot("push_send_message.png"));

  // An empty message asks for one, and OK puts the default back.
  window.messageInput->SetValue("");
  Press(std::string(kMessage) + "/ButtonYes");
  PressOk(std::string(WindowSendPN::kEmptyMessage));
  EXPECT_EQ(window.messageInput->value(), WindowSendPN::kDefaultMessage);

  // A refused word brings the message part back.
  window.messageInput->SetValue("shit");
  Press(std::string(kMessage) + "/ButtonYes");
  ASSERT_TRUE(Shown(kPicker));
  ASSERT_EQ(window.windowFriendListPN->friendViews.size(), 1u);  // only the admitted friend
  EXPECT_EQ(LabelText(std::string(kPicker) + "/SelectedNum"), "1/1");
  EXPECT_TRUE(scene_.Snapshot("push_send_picker.png"));
  Press(std::string(kPicker) + "/ButtonSend");
  PressOk(std::string(WindowSendPN::kRejected));
  EXPECT_TRUE(Shown(kMessage));

  // None chosen: the picker stays.
  window.messageInput->SetValue(" 今夜どう？ ");
  Press(std::string(kMessage) + "/ButtonYes");
  Press(std::string(kPicker) + "/ButtonSellectNone");
  EXPECT_EQ(LabelText(std::string(kPicker) + "/SelectedNum"), "0/1");
  Press(std::string(kPicker) + "/ButtonSend");
  PressOk(std::string(WindowSendPN::kNoFriend));
  Press(std::string(kPicker) + "/ButtonSellectAll");
  Press(std::string(kPicker) + "/ButtonSend");
  PressOk(std::string(WindowSendPN::kSent));
  EXPECT_TRUE(RunUntil([&] { return !window.object().activeSelf(); }));
  EXPECT_EQ(Queued(tokenC), 0u);  // not admitted to the room

  // b starts and reads the invitation in the form the server accepted.
  Start("device-win-b");
  RunUntilDone(Manager().Init());
  ASSERT_TRUE(Manager().HasRecieveData());
  EXPECT_EQ(Manager().recieveData->text, "今夜どう？");
  EXPECT_EQ(Manager().recieveData->gameId, "game-window");
  (void)tokenB;
  (void)c;
}

TEST_F(WindowSendPNTest, NoFriendWithATokenReportsNotSentAndCancelHidesTheWindow) {
  Befriend("device-none-a", "device-none-b");
  Start("device-none-a");
  services::Services::Record().InitGame("game-none");
  WindowSendPN& window = OpenWindow({});
  Press(std::string(kMessage) + "/ButtonYes");
  Press(std::string(kPicker) + "/ButtonSend");
  PressOk(std::string(WindowSendPN::kNotSent));
  EXPECT_TRUE(RunUntil([&] { return !window.object().activeSelf(); }));

  // The message takes the tap that focuses it and what is typed; cancel hides the window too.
  WindowSendPN& again = OpenWindow({});
  again.messageInput->SetValue("");
  Type(std::string(kMessage) + "/MessageInput", "hi");
  EXPECT_EQ(again.messageInput->value(), "hi");
  Press(std::string(kMessage) + "/ButtonNo");
  EXPECT_FALSE(again.object().activeSelf());
}

}  // namespace
}  // namespace daifugo
