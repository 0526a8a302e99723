#pragma once
// The "Friends" scene against the local game server: devices take turns in one process, each
// with its own data folder and files, as separate app processes would; a device signs in with
// the status request, then opens the scene, taps its buttons and reads its windows.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/DataFolder.h"
#include "engine/Object.h"
#include "engine/Preferences.h"
#include "engine/SceneManager.h"
#include "engine/http/HttpClient.h"
#include "engine/http/HttpEngineBinding.h"
#include "engine/ui/InputField.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/DialogConnecting.h"
#include "foundation/ui/FoundationTemplates.h"
#include "gameserver/GameServerProcess.h"
#include "records/HistoryManager.h"
#include "records/RecordsService.h"
#include "screens/friends/FriendsController.h"
#include "server/AppServerData.h"
#include "server/ClientReset.h"
#include "server/ConnectorExecStatus.h"
#include "server/ConnectorGetStatus.h"
#include "server/GameServerService.h"
#include "server/IconCache.h"
#include "server/UiScene.h"
#include "services/AbsentScreens.h"
#include "services/Screens.h"
#include "services/Services.h"
#include "social/BlockListManager.h"
#include "social/ChatMessages.h"
#include "social/FriendNotificationManager.h"
#include "social/FriendsManager.h"
#include "social/SocialService.h"

namespace daifugo::testing {

struct FriendsDevice {
  std::string deviceId;
  std::string userId;
  std::string friendId;
};

struct RecordingScreens : services::AbsentScreens {
  void LoadLevel(const std::string& next, bool, bool) override { loaded.push_back(next); }
  std::vector<std::string> loaded;
};

class FriendsSceneFixture : public ::testing::Test {
 protected:
  static constexpr const char* kBlank = "Blank";

  void SetUp() override {
    server_ = std::make_unique<GameServerProcess>(
        folder_.path(), std::string(kRelaxedLimits) + kFixedFriendIds + kFixedPushDate);
    FoundationTemplates::EnsureRegistered();
    IconCache::RegisterTemplate();
    FriendsController::RegisterTemplates();
    engine::SceneManager::Register(std::string(FriendsController::kSceneName),
                                   FriendsController::BuildScene);
    engine::SceneManager::Register(kBlank, [] {});
    requests_->KeepAcrossSceneLoads();
  }
  void TearDown() override { services::Services::UninstallAll(); }

  // A new app process on that device: its files loaded, then the status request.
  FriendsDevice SignIn(const std::string& deviceId) {
    LeaveScene();
    const std::filesystem::path data = folder_.path() / deviceId;
    std::filesystem::create_directories(data);
    engine::DataFolder::SetPath(data);
    engine::Preferences::Reload();
    ResetClientState(server_->base(), deviceId);
    services::Services::Install(&screens_);
    services::Services::Install(&records_);
    services::Services::Install(&gameServer_);
    services::Services::Install(&social_);
    FriendsManager::instance()->Load();
    BlockListManager::instance()->Load();
    FriendNotificationManager::instance().Load();
    HistoryManager::instance()->Load();
    if (IconCache* icons = IconCache::instance()) icons->Clear();
    auto* status = requests_->AddComponent<ConnectorGetStatus>();
    RunUntilDone(status->Connect(nullptr, false));
    EXPECT_TRUE(AppServerData::instance().initialized());
    if (AppServerData::instance().userName().empty()) {
      // The name a new account gets on its first start.
      auto* name = requests_->AddComponent<ConnectorExecStatus>();
      RunUntilDone(name->Connect("ゲスト"));
    }
    return {deviceId, AppServerData::instance().userId(), AppServerData::instance().friendId()};
  }

  void LeaveScene() {
    engine::SceneManager::LoadScene(kBlank);
    scene_.Frames(2);
  }

  // Opens "Friends" and waits until its notice loop has fetched the list.
  FriendsController& OpenFriends() {
    engine::SceneManager::LoadScene(std::string(FriendsController::kSceneName));
    scene_.Frames(2);
    FriendsController* controller = Controller();
    EXPECT_NE(controller, nullptr);
    EXPECT_TRUE(RunUntil([&] { return !FriendsManager::instance()->reloading; }));
    scene_.Frames(20);  // the overlay's close animation
    return *controller;
  }
  static FriendsController* Controller() {
    engine::Object* o = engine::Object::Find("FriendsController");
    return o ? o->GetComponent<FriendsController>() : nullptr;
  }

  void RunUntilDone(const engine::Task& task) {
    for (int i = 0; i < 6000 && !task.isDone(); ++i) scene_.Frames(1);
    ASSERT_TRUE(task.isDone());
  }
  bool RunUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 6000 && !done(); ++i) scene_.Frames(1);
    return done();
  }
  static bool Shown(const std::string& path) {
    engine::Object* o = engine::Object::Find(path);
    return o != nullptr && o->activeInHierarchy();
  }
  // Waits until the object shows and its opening animation is over, then taps it.
  void Press(const std::string& path) {
    ASSERT_TRUE(RunUntil([&] { return Shown(path); })) << path;
    scene_.Frames(15);
    ASSERT_TRUE(scene_.driver->PressButton(path)) << path;
    scene_.Frames(2);
  }
  // Waits for the dialog with that text, after any request under the overlay.
  void ExpectDialog(const std::string& text) {
    ASSERT_TRUE(RunUntil([&] {
      return Shown("UIRoot/Dialog") && !Shown("UIRoot/DialogConnecting");
    })) << text;
    Dialog* dialog = engine::Object::Find("UIRoot/Dialog")->GetComponent<Dialog>();
    EXPECT_EQ(dialog->messageLabel->text(), text);
  }
  void PressOk(const std::string& text) {
    ExpectDialog(text);
    Press("UIRoot/Dialog/Window/ButtonOk");
  }
  // A request between devices, sent as that device's app would, without the screen.
  FriendsManager::Result Request(const std::string& targetUserId) {
    FriendsManager::Result got = FriendsManager::Result::ErrorMaxFriends;
    RunUntilDone(FriendsManager::instance()->Request(targetUserId,
                                                     [&](FriendsManager::Result r) { got = r; }));
    return got;
  }
  void Type(const std::string& inputPath, const std::string& text) {
    Press(inputPath);
    for (char c : text) {
      scene_.ui->input().InjectText(std::string(1, c));
      scene_.Frames(1);
    }
  }
  static engine::ui::InputField* Input(const std::string& path) {
    engine::Object* o = engine::Object::Find(path);
    return o ? o->GetComponent<engine::ui::InputField>() : nullptr;
  }

  TempFolder folder_;
  std::unique_ptr<GameServerProcess> server_;
  UiScene scene_;
  engine::http::HttpEngineBinding http_{*scene_.app, engine::http::HttpClient::Instance()};
  engine::Object* requests_ = engine::Object::Create("Requests");
  RecordingScreens screens_;
  RecordsService records_;
  GameServerService gameServer_;
  SocialService social_;
};

}  // namespace daifugo::testing
