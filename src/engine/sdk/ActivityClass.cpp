#include "engine/sdk/ActivityClass.h"

#include <stdexcept>
#include <system_error>

#include "engine/Application.h"
#include "engine/Log.h"

namespace engine::sdk {
namespace {

struct State {
  std::optional<std::filesystem::path> picture;
  bool notificationsEnabled = true;
  bool notificationQueryFails = false;
};

State& Get() {
  static State state;
  return state;
}

bool CopyPicture(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(from, ec)) return false;
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) LogWarning("picture picker: " + ec.message());
  return !ec;
}

}  // namespace

void ActivityClass::showFileSelectDialog(std::string_view targetPath) {
  const std::string target(targetPath);
  const bool picked = Get().picture && CopyPicture(*Get().picture, target);
  Application::SendEngineMessage(std::string(kPickerListener), picked ? "Finish" : "Cancel",
                                 target);
}

bool ActivityClass::areNotificationsEnabled() {
  if (Get().notificationQueryFails) throw std::runtime_error("areNotificationsEnabled failed");
  return Get().notificationsEnabled;
}

void ActivityClass::SetPickedPicture(std::optional<std::filesystem::path> picture) {
  Get().picture = std::move(picture);
}

void ActivityClass::SetNotificationsEnabled(bool enabled) {
  Get().notificationsEnabled = enabled;
}

void ActivityClass::SetNotificationQueryFails(bool fails) {
  Get().notificationQueryFails = fails;
}

std::vector<std::string> ActivityClass::ConfigureFromCommandLine(std::vector<std::string> args,
                                                                 std::string* error) {
  static constexpr std::string_view kPicture = "--pick-picture";
  static constexpr std::string_view kNotifications = "--os-notifications";
  std::vector<std::string> rest;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == kPicture && i + 1 < args.size()) {
      SetPickedPicture(args[++i]);
    } else if (arg.starts_with(std::string(kPicture) + "=")) {
      SetPickedPicture(std::string(arg.substr(kPicture.size() + 1)));
    } else if (arg == kNotifications && i + 1 < args.size()) {
      SetNotificationsFromText(args[++i], error);
    } else if (arg.starts_with(std::string(kNotifications) + "=")) {
      SetNotificationsFromText(arg.substr(kNotifications.size() + 1), error);
    } else {
      rest.push_back(args[i]);
    }
  }
  return rest;
}

void ActivityClass::SetNotificationsFromText(std::string_view value, std::string* error) {
  if (value == "on" || value == "off") {
    SetNotificationsEnabled(value == "on");
  } else if (error != nullptr) {
    *error = "--os-notifications needs on or off";
  }
}

void ActivityClass::Reset() {
  Get() = State{};
}

}  // namespace engine::sdk
