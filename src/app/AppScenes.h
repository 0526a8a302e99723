#pragma once
// Every scene and template of the client, registered with the engine by name from here. A
// static library drops objects that register themselves, so nothing registers on its own: a
// new scene gets one line in AppScenes.cpp.

namespace daifugo::app {

class AppScenes {
 public:
  AppScenes() = delete;
  // Registers the templates of the shared windows and widgets and every scene builder.
  static void RegisterAll();
};

}  // namespace daifugo::app
