#pragma once
// Puts the process-wide state of the game-server client back to a fresh start, pointed at
// `base`, as a new process of the app would begin. The device is fixed to `deviceId`.

#include <string>

#include "server/AppServerConnector.h"
#include "server/AppServerData.h"
#include "server/BuildConst.h"
#include "server/ClientDevice.h"
#include "server/DeviceClock.h"
#include "server/ErrorController.h"
#include "server/ServerLog.h"
#include "server/TimeChecker.h"
#include "server/URLDefinition.h"
#include "services/Services.h"

namespace daifugo::testing {

inline void ResetClientState(const std::string& base, const std::string& deviceId) {
  ErrorController::Leave();
  AppServerConnector::ResetCommonForm();
  AppServerData::instance().Clear();
  ClientDevice device;
  device.operatingSystem = "Linux";
  device.deviceModel = "Desktop";
  device.appVersion = "1.0.0";
  device.deviceIdentifier = deviceId;
  device.storedDeviceId = deviceId;
  device.reachability = "ReachableViaLocalAreaNetwork";
  ClientDevice::Override(device);
  URLSettings urls;
  urls.appServerDomain = {base, base, base};
  URLDefinition::Configure(urls);
  BuildConst::Load(BuildConstData{});
  DeviceClock::SetForTesting({});
  services::Services::UninstallAll();
  ServerLog::SetSink([](std::string_view, bool) {});
}

// Changes the fixed device values of a test.
template <class Edit>
void EditDevice(Edit edit) {
  ClientDevice device = ClientDevice::Read();
  edit(device);
  ClientDevice::Override(device);
}

}  // namespace daifugo::testing
