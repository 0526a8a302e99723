#include "app/SceneCommandLine.h"

#include <cstdlib>

#include "app/OnlineCommandLine.h"
#include "engine/SceneManager.h"
#include "online/LobbyController.h"

namespace daifugo::app {
namespace {

std::optional<std::string>& Scene() {
  static std::optional<std::string> scene;
  return scene;
}

std::optional<services::LobbyMode> ModeNamed(std::string_view name) {
  if (name == "Zenkoku") return services::LobbyMode::Zenkoku;
  if (name == "Friends") return services::LobbyMode::Friends;
  if (name == "Password") return services::LobbyMode::Password;
  if (name == "Standalone") return services::LobbyMode::Standalone;
  return std::nullopt;
}

// HOST:PORT with a non-empty host and a port of 1 to 65535.
bool IsRelayAddress(std::string_view text) {
  const std::size_t colon = text.rfind(':');
  if (colon == std::string_view::npos || colon == 0 || colon + 1 >= text.size()) return false;
  const std::string_view port = text.substr(colon + 1);
  if (port.size() > 5) return false;
  long value = 0;
  for (char c : port) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value >= 1 && value <= 65535;
}

}  // namespace

std::vector<std::string> SceneCommandLine::Configure(std::vector<std::string> args,
                                                     std::string* error) {
  std::vector<std::string> rest;
  bool modeOrRelay = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--scene" && hasValue) {
      Scene() = args[++i];
    } else if (a == "--mode" && hasValue) {
      modeOrRelay = true;
      const std::optional<services::LobbyMode> mode = ModeNamed(args[++i]);
      if (mode) {
        LobbyController::SetMode(*mode);
      } else if (error) {
        *error = "--mode needs Zenkoku, Friends, Password or Standalone";
      }
    } else if (a == "--relay" && hasValue) {
      modeOrRelay = true;
      const std::string& address = args[++i];
      if (IsRelayAddress(address)) {
        ::setenv("DAIFUGO_RELAY", address.c_str(), 1);
      } else if (error) {
        *error = "--relay needs HOST:PORT";
      }
    } else {
      rest.push_back(a);
    }
  }
  if (modeOrRelay && !Scene() && !OnlineCommandLine::requested() && error && error->empty())
    *error = "--mode and --relay need --scene or --online";
  return rest;
}

std::optional<std::string> SceneCommandLine::scene() {
  return Scene();
}

std::string SceneCommandLine::Check() {
  if (Scene() && !engine::SceneManager::IsRegistered(*Scene())) {
    return "no scene named " + *Scene();
  }
  return "";
}

}  // namespace daifugo::app
