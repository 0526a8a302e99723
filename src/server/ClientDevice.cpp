/*
 * Collects the device's texts, ids and reachability into a new value on each Read, so a change of
 * network shows up at the next call. A value set by Override replaces the whole reading, not
 * single fields.
 */
#include "server/ClientDevice.h"

#include "engine/Device.h"
#include "foundation/platform/UtilityPlugin.h"

namespace daifugo {
namespace {

std::optional<ClientDevice>& Fixed() {
  static std::optional<ClientDevice> device;
  return device;
}

std::string ReachabilityName(engine::NetworkReachability reachability) {
  switch (reachability) {
    case engine::NetworkReachability::NotReachable:
      return "NotReachable";
    case engine::NetworkReachability::ReachableViaCarrierDataNetwork:
      return "ReachableViaCarrierDataNetwork";
    // Shares the return after the switch, which also gives a value outside the enum a name.
    case engine::NetworkReachability::ReachableViaLocalAreaNetwork:
      break;
  }
  return "ReachableViaLocalAreaNetwork";
}

}  // namespace

ClientDevice ClientDevice::Read() {
  if (Fixed()) return *Fixed();
  ClientDevice device;
  device.operatingSystem = engine::Device::operatingSystem();
  device.deviceModel = engine::Device::model();
  device.appVersion = UtilityPlugin::GetAppVersion();
  device.isIPhonePlatform = engine::Device::platform() == engine::Platform::IPhone;
  device.deviceIdentifier = engine::Device::uniqueIdentifier();
  device.storedDeviceId = UtilityPlugin::GetUniqueId();
  device.reachability = ReachabilityName(engine::Device::reachability());
  return device;
}

// An empty optional ends the override, and Read goes back to the real device.
void ClientDevice::Override(std::optional<ClientDevice> device) {
  Fixed() = std::move(device);
}

}  // namespace daifugo
