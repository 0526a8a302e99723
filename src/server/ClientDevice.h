#pragma once
// What the game-server client needs to know about the device and the app: the texts of the
// User-Agent and the "user" block, the device ids and the network reachability, read from the
// engine's device services and the app foundation. Tests may put fixed values in their place.

#include <optional>
#include <string>

namespace daifugo {

struct ClientDevice {
  std::string operatingSystem;
  std::string deviceModel;
  std::string appVersion;
  bool isIPhonePlatform = false;
  // The engine's device identifier and the stored device id (they differ after the server
  // handed out a replacement id).
  std::string deviceIdentifier;
  std::string storedDeviceId;
  // The reachability by name: "NotReachable", "ReachableViaCarrierDataNetwork" or
  // "ReachableViaLocalAreaNetwork".
  std::string reachability;

  // The platform's code in the requests of both the game server ("user_os") and the ad server
  // ("os_code"): 2 on the iPhone, 1 elsewhere (Android and the desktop build).
  int OsCode() const { return isIPhonePlatform ? 2 : 1; }

  static ClientDevice Read();
  static void Override(std::optional<ClientDevice> device);
};

}  // namespace daifugo
