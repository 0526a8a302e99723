#include "app/SceneCommandLine.h"

#include "app/OnlineCommandLine.h"
#include "app/SceneEntry.h"
#include "engine/SceneManager.h"
#include "online/CurrentLobbyMode.h"

namespace daifugo::app {
namespace {

std::optional<std::string>& Scene() {
  static std::optional<std::string> scene;
  return scene;
}

// --server was among the arguments (main reads its value).
bool& ServerNamed() {
  static bool named = false;
  return named;
}

std::optional<services::LobbyMode> ModeNamed(std::string_view name) {
  if (name == "Zenkoku") return services::LobbyMode::Zenkoku;
  if (name == "Friends") return services::LobbyMode::Friends;
  if (name == "Password") return services::LobbyMode::Password;
  if (name == "Standalone") return services::LobbyMode::Standalone;
  return std::nullopt;
}

}  // namespace

std::vector<std::string> SceneCommandLine::Configure(std::vector<std::string> args,
                                                     std::string* error) {
  std::vector<std::string> rest;
  bool mode = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--scene" && hasValue) {
      Scene() = args[++i];
    } else if (a == "--mode" && hasValue) {
      mode = true;
      if (const std::optional<services::LobbyMode> named = ModeNamed(args[++i])) {
        CurrentLobbyMode::SetMode(*named);
      } else if (error) {
        *error = "--mode needs Zenkoku, Friends, Password or Standalone";
      }
    } else {
      if (a == "--server" && hasValue) ServerNamed() = true;
      rest.push_back(a);
    }
  }
  if (mode && !Scene() && !OnlineCommandLine::requested() && error && error->empty())
    *error = "--mode needs --scene or --online";
  return rest;
}

std::optional<std::string> SceneCommandLine::scene() {
  return Scene();
}

std::optional<std::string> SceneCommandLine::firstScene() {
  if (!Scene()) return std::nullopt;
  return ServerNamed() ? std::string(SceneEntry::kSceneName) : *Scene();
}

std::string SceneCommandLine::Check() {
  if (Scene() && !engine::SceneManager::IsRegistered(*Scene())) {
    return "no scene named " + *Scene();
  }
  return "";
}

}  // namespace daifugo::app
