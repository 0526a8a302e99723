// A friend-match invitation end to end, in this process against the local servers and driven
// through the screens by taps: the boot's opt-in prompt registers the device, an invitation
// sent while the title shows arrives by poll and its Yes leads into the friends lobby, and
// one sent while the app was closed opens the dialog at the end of the next boot.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "ads/AdSettings.h"
#include "app/CompositionRoot.h"
#include "engine/DataFolder.h"
#include "engine/HeadlessRunner.h"
#include "engine/Preferences.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/TempFolder.h"
#include "engine/TestDriver.h"
#include "engine/http/HttpClient.h"
#include "engine/http/HttpEngineBinding.h"
#include "engine/sdk/PushClient.h"
#include "engine/ui/UiFrontEnd.h"
#include "engine/ui/UiTestDriver.h"
#include "screens/boot/BootController.h"
#include "screens/lobby/LobbyController.h"
#include "screens/push/PushNotificationManager.h"
#include "server/AppServerConnector.h"
#include "server/AppServerData.h"
#include "server/ErrorController.h"
#include "server/MessagePackData.h"
#include "server/URLDefinition.h"
#include "support/GameServerCall.h"
#include "support/InProcessClient.h"
#include "support/LocalServers.h"

namespace {

using namespace daifugo;
using engine::sdk::PushClient;

constexpr const char* kInvitationYes = "UIRoot/DialogPushNotification/Window/ButtonYes";
constexpr const char* kInvitationNo = "UIRoot/DialogPushNotification/Window/ButtonNo";

class PushInvitationFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(servers_.ok()) << servers_.error();
    e2e::PointInProcessClientAt(data_.path(), servers_.gameServerBase(), servers_.adServerBase());
    // The lobby reaches the local relay, as the command line points a client at it.
    const std::string relay = servers_.relayAddress();
    BootController::netSettings.host = relay.substr(0, relay.find(':'));
    BootController::netSettings.port =
        static_cast<std::uint16_t>(std::stoi(relay.substr(relay.find(':') + 1)));
  }
  void TearDown() override {
    Stop();
    PushClient::Reset();
  }

  // The app from its boot, as a new process of the device would start.
  void Start() {
    Stop();
    // The title's first-boot form is left unanswered here, so no start-up of the title
    // finishes: the count of unfinished boots is cleared as a finished one would clear it.
    BootController::SetBootCnt(0);
    ErrorController::Leave();
    PushClient::Reset();
    PushClient::SetPollServer(servers_.gameServerBase());
    root_ = std::make_unique<app::CompositionRoot>();
    runner_ = std::make_unique<engine::HeadlessRunner>("Boot");
    http_ = std::make_unique<engine::http::HttpEngineBinding>(runner_->app(),
                                                              engine::http::HttpClient::Instance());
    screen_ = engine::ui::UiFrontEnd::Headless(runner_->app());
    driver_ = std::make_unique<engine::TestDriver>(*runner_);
    ui_ = &driver_->extension<engine::ui::UiTestDriver>();
  }
  void Stop() {
    ui_ = nullptr;
    driver_.reset();
    screen_.reset();
    http_.reset();
    runner_.reset();
    root_.reset();
  }
  bool RunUntil(const std::function<bool()>& done, int frames = 3000) {
    for (int i = 0; i < frames && !done(); ++i) {
      runner_->RunFrames(1);
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return done();
  }
  static bool In(const char* scene) { return engine::SceneManager::activeSceneName() == scene; }
  static bool Shown(const std::string& path) {
    engine::Object* o = engine::Object::Find(path);
    return o != nullptr && o->activeInHierarchy();
  }
  // Waits for the button and the end of its window's opening, then taps it.
  void Tap(const std::string& path) {
    ASSERT_TRUE(RunUntil([&] { return Shown(path); }))
        << path << " in " << engine::SceneManager::activeSceneName();
    runner_->RunFrames(15);
    ASSERT_TRUE(ui_->PressButton(path)) << path;
  }

  // A request of another device, sent straight to the game server.
  MessagePackData Call(const std::string& termId, const std::string& action, MessagePackData body) {
    return e2e::CallGameServer(servers_.gameServerBase(), termId, action, std::move(body));
  }
  // The host's invitation to every friend with a token.
  void Invite(const std::string& gameId) {
    MessagePackData body;
    body.Set("notify_message", "今から遊ぼう");
    body.Set("password", "");
    body.Set("game_id", gameId);
    body.Set("send_all", std::int32_t{1});
    ASSERT_EQ(Call(kHost, "exec_send_pn", body).GetData("result").GetInt("status"), 1);
  }

  static constexpr const char* kHost = "e2e-push-host";
  enginetest::TempFolder serverFolder_{"e2e-push-gs"};
  enginetest::TempFolder data_{"e2e-push"};
  e2e::LocalServers servers_{serverFolder_.path()};
  std::unique_ptr<app::CompositionRoot> root_;
  std::unique_ptr<engine::HeadlessRunner> runner_;
  std::unique_ptr<engine::http::HttpEngineBinding> http_;
  std::unique_ptr<engine::ui::UiFrontEnd> screen_;
  std::unique_ptr<engine::TestDriver> driver_;
  engine::ui::UiTestDriver* ui_ = nullptr;
};

TEST_F(PushInvitationFlowTest, AFriendsInvitationLeadsFromTheTitleOrTheBootIntoTheLobby) {
  // First start: a new account without friends is not asked.
  Start();
  ASSERT_TRUE(RunUntil([] { return In("Title"); }));
  const std::string guestId = AppServerData::instance().userId();
  const std::string guestTerm = AppServerConnector::termId();
  EXPECT_TRUE(AppServerData::instance().pnToken().empty());

  // The host befriends the guest.
  MessagePackData status;
  status.Set("restart", std::int32_t{0});
  const std::string hostId = Call(kHost, "get_status", status).user().GetString("user_id");
  MessagePackData apply;
  apply.Set("target_user_id", guestId);
  apply.Set("target_type", std::int32_t{1});
  ASSERT_EQ(Call(kHost, "exec_friend", apply).GetData("result").GetInt("status"), 1);
  MessagePackData accept;
  accept.Set("target_user_id", hostId);
  accept.Set("target_type", std::int32_t{10});
  ASSERT_EQ(Call(guestTerm, "exec_friend", accept).GetData("result").GetInt("status"), 1);

  // Next start: the boot asks once; Yes registers the device's token.
  Start();
  Tap("UIRoot/Dialog/Window/ButtonYes");
  Tap("UIRoot/Dialog/Window/ButtonOk");
  ASSERT_TRUE(RunUntil([] { return In("Title"); }));
  EXPECT_EQ(AppServerData::instance().pnToken(), PushClient::DeviceToken());

  // Sent while the title shows: the poll brings it, Yes goes to the friends lobby.
  runner_->RunFrames(60);
  Invite("game-e2e-warm");
  Tap(kInvitationYes);
  ASSERT_TRUE(RunUntil([] { return In("Lobby"); }));
  EXPECT_EQ(lobby::LobbyController::mode(), services::LobbyMode::Friends);
  // The lobby tries the room by its game id and forgets the invitation whatever came of it.
  EXPECT_TRUE(RunUntil([] { return !PushNotificationManager::existing()->HasRecieveData(); }));

  // Sent while the app is closed: the dialog opens at the end of the next boot.
  Stop();
  Invite("game-e2e-cold");
  Start();
  Tap(kInvitationYes);
  ASSERT_TRUE(RunUntil([] { return In("Lobby"); }));
  EXPECT_EQ(lobby::LobbyController::mode(), services::LobbyMode::Friends);

  // No at the end of the boot goes on to the title and forgets the invitation.
  Stop();
  Invite("game-e2e-cold-no");
  Start();
  Tap(kInvitationNo);
  ASSERT_TRUE(RunUntil([] { return In("Title"); }));
  EXPECT_FALSE(PushNotificationManager::existing()->HasRecieveData());
}

}  // namespace
