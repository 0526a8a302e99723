#include "app/CompositionRoot.h"

#include "app/AppScenes.h"
#include "engine/SceneManager.h"
#include "engine/net/NetClient.h"
#include "online/OnlineCalls.h"
#include "online/RPCManager.h"
#include "services/Services.h"
#include "social/ChatCalls.h"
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
  services::Services::Install(&push_);
  services::Services::Install(&music_);
  services::Services::Install(&calls_);
}

std::vector<std::string> CompositionRoot::Missing() const {
  std::vector<std::string> missing = services::Services::Uninstalled();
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
}

}  // namespace daifugo::app
