// The command-line options that stand in for the device the client runs on:
//   --data-dir DIR              the preferences and records (also DAIFUGO_DATA_DIR)
//   --pick-picture FILE         the picture the icon picker hands over when asked
//   --os-notifications on|off   whether the system allows the app's notifications (on)
//   --ad-server URL             the ad server (also AD_SERVER_URL)
//   --ad-sdk-config FILE        scripted outcomes of the stand-in ad SDKs
#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace daifugo::app {

class DeviceCommandLine {
 public:
  DeviceCommandLine() = delete;

  static void AddOptions(CLI::App& app);
  // Once the command line is read: applies what it gave; why it cannot, or "".
  static std::string Configure();
};

}  // namespace daifugo::app
