#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AsyncOperation.h"

namespace engine {

// Scenes are builder functions registered by name ("Title", "Game"...). Loading one destroys
// every object not kept across scene loads, then runs the builder; the objects it makes come
// alive (Awake, OnEnable) together once it returns.
class SceneManager {
 public:
  using Builder = std::function<void()>;

  // Registration is for the process; a second builder under one name replaces the first.
  static void Register(std::string name, Builder builder);
  static bool IsRegistered(std::string_view name);
  static std::vector<std::string> RegisteredNames();
  // Every registration as it stands, and putting such a set back in place of the current one
  // (a test program starts each case from the registrations the program began with).
  using Registrations = std::map<std::string, Builder, std::less<>>;
  static Registrations Save();
  static void Restore(Registrations saved);

  // Outside a frame the scene is loaded at once; during a frame it is loaded at the frame's
  // scene-switch point, after the destroys, never from inside the callback that asked.
  // An unknown name is logged as an error and changes nothing.
  static void LoadScene(std::string_view name);
  // Starts loading in the background: the switch happens in a later frame's scene-switch
  // point and the operation is done once the builder has run.
  static AsyncOperation LoadSceneAsync(std::string_view name);
  // The name of the active scene ("" before the first load).
  static std::string activeSceneName();
};

}  // namespace engine
