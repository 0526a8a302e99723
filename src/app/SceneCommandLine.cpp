/*
 * Keeps the values of --scene and --mode in function-local statics that the later calls read.
 * AddOptions clears them and binds the options, parsing fills them, and Configure then checks the
 * pair and sets the lobby mode. With a named server, firstScene answers with the SceneEntry scene,
 * which in turn reads scene() to go on to the one asked for.
 */
#include "app/SceneCommandLine.h"

#include "app/OnlineCommandLine.h"
#include "app/SceneEntry.h"
#include "cli/OneOf.h"
#include "engine/SceneManager.h"
#include "online/CurrentLobbyMode.h"

namespace daifugo::app {
namespace {

std::optional<std::string>& Scene() {
  static std::optional<std::string> scene;
  return scene;
}

// --server was given (main reads its value).
bool& ServerNamed() {
  static bool named = false;
  return named;
}

std::optional<services::LobbyMode>& Mode() {
  static std::optional<services::LobbyMode> mode;
  return mode;
}

// Names are matched exactly, including case; an unknown one gives no mode. The option's own check
// admits just these four.
std::optional<services::LobbyMode> ModeNamed(std::string_view name) {
  if (name == "Zenkoku") return services::LobbyMode::Zenkoku;
  if (name == "Friends") return services::LobbyMode::Friends;
  if (name == "Password") return services::LobbyMode::Password;
  if (name == "Standalone") return services::LobbyMode::Standalone;
  return std::nullopt;
}

}  // namespace

void SceneCommandLine::AddOptions(CLI::App& app) {
  constexpr const char* kGroup = "Scene";
  // Values from an earlier parse would otherwise remain when an option is not given this time.
  Scene().reset();
  Mode().reset();
  app.add_option_function<std::string>(
         "--scene", [](const std::string& name) { Scene() = name; },
         "open that registered scene directly")
      ->group(kGroup);
  app.add_option_function<std::string>(
         "--mode", [](const std::string& name) { Mode() = ModeNamed(name); },
         "the lobby mode (with --scene or --online)")
      ->check(cli::OneOf({"Zenkoku", "Friends", "Password", "Standalone"}))
      ->group(kGroup);
}

std::string SceneCommandLine::Configure(bool serverNamed) {
  ServerNamed() = serverNamed;
  if (!Mode()) return {};
  // A mode alone, such as --mode Friends, is refused before the current lobby mode is touched.
  if (!Scene() && !OnlineCommandLine::requested()) return "--mode needs --scene or --online";
  CurrentLobbyMode::SetMode(*Mode());
  return {};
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
