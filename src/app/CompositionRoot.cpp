#include "app/CompositionRoot.h"

#include "app/AppScenes.h"
#include "services/Services.h"

namespace daifugo::app {

CompositionRoot::CompositionRoot() : calls_([] { return 0; }) {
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
  services::Services::Install(&records_);
}

void CompositionRoot::RegisterNetworkedCalls() {
  // One calls_.Register(name, sender, handler) per networked call, next to the hub component
  // that declares it, as online play lands.
}

}  // namespace daifugo::app
