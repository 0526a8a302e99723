#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class Platform { Desktop, Android, IPhone };

enum class NetworkReachability {
  NotReachable,
  ReachableViaCarrierDataNetwork,
  ReachableViaLocalAreaNetwork
};

// Device services with their desktop behaviour. Tests and the headless runner replace the
// parts that would reach outside the process (link opening, reachability).
class Device {
 public:
  // The machine's product name, or "Desktop".
  static std::string model();
  // The operating system's name, release and machine ("Linux 6.1.0-13-amd64 x86_64").
  static std::string operatingSystem();
  // 32 lower-case hexadecimal digits, made once and kept in the data folder's "deviceId"
  // file: stable for an installation, distinct for each client's own data folder.
  static std::string uniqueIdentifier();
  // 128 fresh random bits as 32 lowercase hexadecimal digits.
  static std::string NewHexId();
  // The id kept in that data-folder file, made (NewHexId) and written at the first call.
  static std::string KeptHexId(std::string_view file);
  static Platform platform() { return Platform::Desktop; }
  static bool isDebugBuild();

  static NetworkReachability reachability();
  static void SetReachability(NetworkReachability r);

  // Keeps the display awake (SDL's screen saver off) while set; only a flag without a window.
  static void SetScreenNeverSleep(bool neverSleep);
  static bool screenNeverSleep();

  // A desktop has no vibrator: the count lets tests see that a vibration was asked for.
  static void Vibrate();
  static int vibrationCount();

  // Opens a link in the system's browser or mail program. Only http, https and mailto links
  // without control characters or blanks are opened; returns whether it was handed over.
  static bool OpenURL(std::string_view url);
  // Replaces the opener (nullptr: back to the desktop's xdg-open).
  static void SetUrlOpener(std::function<bool(std::string_view url)> opener);
  static bool IsOpenableUrl(std::string_view url);
};

}  // namespace engine
