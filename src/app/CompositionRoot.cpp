#include "app/CompositionRoot.h"

#include "app/AppScenes.h"
#include "engine/SceneManager.h"
#include "engine/net/NetClient.h"
#include "foundation/storage/Config.h"
#include "online/CurrentLobbyMode.h"
#include "online/OnlineCalls.h"
#include "online/RPCManager.h"
#include "screens/chat/ChatWindows.h"
#include "screens/push/PushNotificationManager.h"
#include "screens/push/WindowSendPN.h"
#include "server/TimeChecker.h"
#include "services/Services.h"
#include "social/ChatCalls.h"
#include "social/ChatManager.h"
#include "social/FriendsManager.h"
#include "table/GameControl.h"
#include "table/GameManager.h"

namespace daifugo::app {

namespace {

// The actor of the hub's current master client, 0 outside a room.
std::int32_t MasterActor() {
  if (!RPCManager::HasInstance()) return 0;
  const engine::net::NetRoom* room = RPCManager::instance()->net().room();
  return room ? room->info.masterActor : 0;
}

}  // namespace

CompositionRoot::CompositionRoot() : calls_(&MasterActor) {
  Install();
  AppScenes::RegisterAll();
  RegisterNetworkedCalls();
}

CompositionRoot::~CompositionRoot() {
  RPCManager::Configure({});
  GameControl::SetGameManagerSource(nullptr);
  Config::SetLobbyQuery({});
  TimeChecker::reloadFriendsList() = nullptr;
  PushNotificationManager::UninstallHooks();
  services::Services::UninstallAll();
}

void CompositionRoot::Install() {
  // One line per subsystem that implements a service interface.
  services::Services::Install(&gameServer_);
  services::Services::Install(&online_);
  services::Services::Install(&records_);
  services::Services::Install(&social_);
  services::Services::Install(&ads_);
  services::Services::Install(&screens_);
  // The table's room chat windows come from the screens.
  social_.showRoomChat = &ChatWindows::Show;
  // The push manager answers the boot, the title, the friends screen and the lobby; the
  // table's invitation window is the screens' own.
  PushNotificationManager::InstallHooks();
  social_.SetInvitationWindowOpener(&WindowSendPN::OpenForCurrentRoom);
  // A clock moved while paused reloads the friend lists.
  TimeChecker::reloadFriendsList() = []() -> engine::Task {
    if (FriendsManager* friends = FriendsManager::instance()) {
      engine::Task reload = friends->ReloadFrinedsList();
      co_await reload;
    }
  };
  // The settings ask online play which lobby mode the user is in.
  Config::SetLobbyQuery(
      {[] { return CurrentLobbyMode::isFriends(); },
       [] { return CurrentLobbyMode::mode() == CurrentLobbyMode::Mode::Friends; }});
}

std::vector<std::string> CompositionRoot::Missing() const {
  std::vector<std::string> missing;
  const auto need = [&missing](bool present, const char* name) {
    if (!present) missing.emplace_back(name);
  };
  need(services::Services::AllInstalled(), "service interfaces");
  need(static_cast<bool>(social_.showRoomChat), "room chat windows");
  need(social_.HasInvitationWindowOpener(), "invitation window");
  need(static_cast<bool>(TimeChecker::reloadFriendsList()), "friend list reload");
  need(Config::HasLobbyQuery(), "lobby mode query of the settings");
  need(GameControl::HasGameManagerSource(), "the hub's match for the table");
  need(RPCManager::IsConfigured(), "networked call dispatch");
  for (std::string_view scene : AppScenes::kSceneNames) {
    if (!engine::SceneManager::IsRegistered(scene)) missing.emplace_back(scene);
  }
  return missing;
}

void CompositionRoot::RegisterNetworkedCalls() {
  // One calls_.Register(name, sender, handler) per networked call, next to the hub component
  // that declares it.
  std::vector<OnlineCalls::Declared> declared = OnlineCalls::List();
  for (auto& call : ChatCalls::List()) declared.push_back(std::move(call));
  for (auto& call : declared) {
    calls_.Register(
        call.method,
        call.masterOnly ? NetworkedCalls::Sender::MasterOnly : NetworkedCalls::Sender::Anyone,
        std::move(call.handler));
  }
  // The table's four calls run on the hub's match component, which checks their senders.
  for (std::string_view method :
       {table::GameManager::kSetResumeData, table::GameManager::kEnqueueMeld,
        table::GameManager::kEnqueuePass, table::GameManager::kEnqueueCards}) {
    calls_.Register(std::string(method), NetworkedCalls::Sender::Anyone,
                    [](const engine::net::NetCall& call) {
                      if (!RPCManager::HasInstance()) return;
                      if (auto* match = RPCManager::instance()->tableGameManager)
                        match->OnCall(call);
                    });
  }
  // So every table plays its rounds on that component, however its room was entered.
  GameControl::SetGameManagerSource([] {
    return RPCManager::HasInstance() ? RPCManager::instance()->tableGameManager : nullptr;
  });
  RPCManager::Setup setup;
  setup.addChatManager = [](engine::Object& hub) { hub.AddComponent<ChatManager>(); };
  setup.dispatch = [this](const engine::net::NetCall& call) { calls_.Dispatch(call); };
  RPCManager::Configure(std::move(setup));
}

}  // namespace daifugo::app
