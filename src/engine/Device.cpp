/*
 * Answers questions about the machine and does small desktop tasks. Ids are read back from the
 * data folder, made anew when absent or malformed, and held in memory when the folder fails. A
 * link has to pass IsOpenableUrl before the installed opener or xdg-open gets it. Reachability,
 * the vibration count, the opener and the screen setting are process-wide state without a lock; a
 * mutex guards only the fallback ids.
 */
#include "engine/Device.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>

#include <array>
#include <cctype>
#include <fstream>
#include <map>
#include <mutex>
#include <random>

#include "engine/DataFolder.h"
#include "engine/Log.h"

extern char** environ;

namespace engine {
namespace {

constexpr std::string_view kDeviceIdFile = "deviceId";

struct DeviceState {
  // Not measured here: reachability returns this start value until SetReachability replaces it.
  NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  int vibrations = 0;
  std::function<bool(std::string_view)> opener;
};

DeviceState& State() {
  static DeviceState state;
  return state;
}

bool IsHexId(std::string_view id) {
  // The length must match exactly, so even a newline after the 32 digits makes a stored id
  // malformed.
  if (id.size() != 32) return false;
  for (char c : id) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// xdg-open with the link as its only argument: no shell ever sees the text.
bool SpawnOpener(std::string_view url) {
  // A string_view need not end in a NUL, which the spawned program's arguments must, hence the
  // copy.
  std::string arg(url);
  std::array<char*, 3> argv = {const_cast<char*>("xdg-open"), arg.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ) != 0) return false;
  // xdg-open hands the link over and exits; reap it so it does not linger.
  int status = 0;
  // Blocks the calling thread until xdg-open exits.
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

std::string Device::NewHexId() {
  std::random_device device;
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string id;
  // Each draw gives four bits, so the id holds 32 * 4 = 128 bits.
  for (int i = 0; i < 32; ++i) id += kDigits[device() & 0xf];
  return id;
}

std::string Device::model() {
  std::ifstream in("/sys/devices/virtual/dmi/id/product_name");
  std::string name;
  if (in && std::getline(in, name) && !name.empty()) return name;
  return "Desktop";
}

std::string Device::operatingSystem() {
  utsname u{};
  if (uname(&u) != 0) return "Linux";
  return std::string(u.sysname) + " " + u.release + " " + u.machine;
}

std::string Device::uniqueIdentifier() {
  return KeptHexId(kDeviceIdFile);
}

std::string Device::KeptHexId(std::string_view file) {
  try {
    const auto stored = DataFolder::ReadText(file);
    if (stored && IsHexId(*stored)) return *stored;
    // Must run before WriteText below, which replaces the file. If the copy fails, the exception
    // skips that write and the stored file stays.
    if (stored) DataFolder::KeepDamaged(file);  // the old id may still be recovered
    std::string id = NewHexId();
    DataFolder::WriteText(file, id);
    return id;
  } catch (const std::exception& e) {
    // Without a writable folder the id cannot be kept; a fresh one still identifies this run.
    LogException(e, file);
    static std::mutex mutex;
    static std::map<std::string, std::string, std::less<>> fallbacks;
    std::lock_guard lock(mutex);
    // Only the first failure for a file inserts an entry and draws an id; later ones find it, so
    // the id stays the same for the rest of the run.
    auto [it, added] = fallbacks.try_emplace(std::string(file));
    if (added) it->second = NewHexId();
    return it->second;
  }
}

bool Device::isDebugBuild() {
#ifdef NDEBUG
  return false;
#else
  return true;
#endif
}

NetworkReachability Device::reachability() {
  return State().reachability;
}
void Device::SetReachability(NetworkReachability r) {
  State().reachability = r;
}

void Device::Vibrate() {
  // Only counts the request; no device is driven.
  ++State().vibrations;
}
int Device::vibrationCount() {
  return State().vibrations;
}

bool Device::IsOpenableUrl(std::string_view url) {
  const bool scheme =
      url.starts_with("http://") || url.starts_with("https://") || url.starts_with("mailto:");
  if (!scheme || url.size() > 8192) return false;
  for (char c : url) {
    // Without the cast, bytes from 0x80 up could be negative and fall below 0x21. As it is, UTF-8
    // text passes, while spaces, line breaks and other control characters are refused.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x21 || u == 0x7f) return false;
  }
  return true;
}

bool Device::OpenURL(std::string_view url) {
  if (!IsOpenableUrl(url)) {
    LogWarning("refused to open a link that is not http, https or mailto");
    return false;
  }
  // An installed opener replaces xdg-open completely, and its answer is returned as it is.
  if (State().opener) return State().opener(url);
  return SpawnOpener(url);
}

void Device::SetUrlOpener(std::function<bool(std::string_view)> opener) {
  State().opener = std::move(opener);
}

namespace {
bool& NeverSleep() {
  static bool neverSleep = false;
  return neverSleep;
}
}  // namespace

void Device::SetScreenNeverSleep(bool neverSleep) {
  // Stored before the SDL check, so screenNeverSleep reports the wish even when video is not
  // running and nothing else is changed.
  NeverSleep() = neverSleep;
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  if (neverSleep) {
    SDL_DisableScreenSaver();
  } else {
    SDL_EnableScreenSaver();
  }
}

bool Device::screenNeverSleep() {
  return NeverSleep();
}

}  // namespace engine
