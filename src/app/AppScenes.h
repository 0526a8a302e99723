#pragma once
// Every scene and template of the client, registered with the engine by name from here. A
// static library drops objects that register themselves, so nothing registers on its own: a
// new scene gets one line in AppScenes.cpp.

#include <string_view>

namespace daifugo::app {

class AppScenes {
 public:
  AppScenes() = delete;
  // The scenes a person reaches by taps.
  static constexpr std::string_view kSceneNames[] = {
      "Boot",       "Title", "Error",   "Game",  "History", "Ranking",
      "GameResult", "Rule",  "Friends", "Lobby", "Config",  "Tutorial"};
  // Registers the templates of the shared windows and widgets and every scene builder.
  static void RegisterAll();
};

}  // namespace daifugo::app
