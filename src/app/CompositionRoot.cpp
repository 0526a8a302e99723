#include "app/CompositionRoot.h"

#include "app/AppScenes.h"
#include "engine/net/NetClient.h"
#include "online/OnlineCalls.h"
#include "online/RPCManager.h"
#include "services/Services.h"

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
  services::Services::UninstallAll();
}

void CompositionRoot::Install() {
  // One line per subsystem that implements a service interface.
  services::Services::Install(&gameServer_);
  services::Services::Install(&online_);
}

void CompositionRoot::RegisterNetworkedCalls() {
  // One calls_.Register(name, sender, handler) per networked call, next to the hub component
  // that declares it.
  for (auto& call : OnlineCalls::List()) {
    calls_.Register(
        call.method,
        call.masterOnly ? NetworkedCalls::Sender::MasterOnly : NetworkedCalls::Sender::Anyone,
        std::move(call.handler));
  }
  RPCManager::Setup setup;
  setup.dispatch = [this](const engine::net::NetCall& call) { calls_.Dispatch(call); };
  RPCManager::Configure(std::move(setup));
}

}  // namespace daifugo::app
