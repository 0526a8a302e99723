// Desktop stand-in of the app's Android utility plug-in class: the calls the game side
// makes on it, by their Android method names, with desktop behaviour and test settings.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace engine::sdk {

class UtilityClass {
 public:
  UtilityClass() = delete;

  // The app's version name: the build's version unless a setting replaces it.
  static std::string getVersionName();
  // Whether an app with this package id is installed: the ids of the setting.
  static bool isInstalledApplication(std::string_view packageId);
  // Starts that app through the launcher setting; a package that is not installed is ignored.
  static void launchApp(std::string_view packageId);

  // --- settings ---
  static void SetVersionName(std::string version);
  static void SetInstalledApplications(std::set<std::string, std::less<>> packageIds);
  // Receives the package id of each launch (the desktop has nothing to start by default).
  static void SetLauncher(std::function<void(std::string_view packageId)> launcher);
  // Back to the defaults above.
  static void Reset();
};

}  // namespace engine::sdk
