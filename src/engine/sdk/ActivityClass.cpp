/*
 * Answers the picture picker and the notification query from settings held in one process-wide
 * State. The setters fill that state beforehand; showFileSelectDialog then copies the chosen
 * picture and reports the result as an engine message, and Reset restores the defaults.
 */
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

// The state is built on first use, so it is ready even when called during static initialisation.
State& Get() {
  static State state;
  return state;
}

// True only when the file was copied, replacing one already there. The error_code overloads report
// failures without throwing.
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
  // A failed copy is answered like no picture at all, with "Cancel", so the listener gets a
  // message in either case.
  const bool picked = Get().picture && CopyPicture(*Get().picture, target);
  Application::SendEngineMessage(std::string(kPickerListener), picked ? "Finish" : "Cancel",
                                 target);
}

bool ActivityClass::areNotificationsEnabled() {
  // The failure setting wins over the enabled flag, so callers must be ready for the exception.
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

void ActivityClass::Reset() {
  Get() = State{};
}

}  // namespace engine::sdk
