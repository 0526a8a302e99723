#pragma once
// What the game-server client needs to know about the device and the app: the texts of the
// User-Agent and the "user" block, the device ids and the network reachability. The app fills
// it from the engine's device services at start; tests set their own values.

#include <string>

namespace daifugo {

struct ClientDevice {
  std::string operatingSystem = "Linux";
  std::string deviceModel = "Desktop";
  std::string appVersion = "1.0.0";
  bool isIPhonePlatform = false;
  // The engine's device identifier and the stored device id (they differ after a
  // replacement id was handed out by the server).
  std::string deviceIdentifier;
  std::string storedDeviceId;
  // "NotReachable", "ReachableViaCarrierDataNetwork" or "ReachableViaLocalAreaNetwork".
  std::string reachability = "ReachableViaLocalAreaNetwork";
  bool debugBuild = false;

  static ClientDevice& Current();
};

}  // namespace daifugo
