// Desktop stand-in of the app's own Android activity class: the picture picker and the
// notification setting. The picker "picks" the picture file of a setting (a path given on
// the command line or dropped on the window), copies it to the path it was given and answers
// "Finish" with that path to the object "DialogPlugin"; with no picture it answers "Cancel".
// "--os-notifications off" stands for a user who turned the app's notifications off in the
// system settings.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::sdk {

class ActivityClass {
 public:
  ActivityClass() = delete;

  static constexpr std::string_view kPickerListener = "DialogPlugin";

  static void showFileSelectDialog(std::string_view targetPath);
  // Throws std::runtime_error when the setting says the query fails.
  static bool areNotificationsEnabled();

  // --- settings ---
  static void SetPickedPicture(std::optional<std::filesystem::path> picture);
  static void SetNotificationsEnabled(bool enabled);
  static void SetNotificationQueryFails(bool fails);
  static void Reset();
};

}  // namespace engine::sdk
