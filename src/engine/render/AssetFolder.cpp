/*
 * Locates the asset root and hands out shared atlases from it. The root is worked out afresh on
 * each call, from the environment, then the executable's folder, then the working folder.
 * LoadAtlas checks a name before it becomes part of a path.
 */
#include "engine/render/AssetFolder.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

namespace engine {
namespace {

std::string ExecutableFolder() {
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) return self.parent_path().string();
  if (char* base = SDL_GetBasePath()) {
    std::string s(base);
    SDL_free(base);
    return s;
  }
  return ".";
}

}  // namespace

std::string AssetFolder::Root() {
  if (const char* env = std::getenv("DAIFUGO_ASSETS"); env && *env) return env;
  const std::string exe = ExecutableFolder();
  std::error_code ec;
  for (const std::string& candidate : {exe + "/assets", exe + "/../assets"}) {
    // With the error_code overload a failed lookup counts as no directory instead of throwing.
    if (std::filesystem::is_directory(candidate, ec)) return candidate;
  }
  return "assets";
}

bool AssetFolder::IsSafeName(const std::string& name) {
  if (name.empty() || name.size() > 200 || name == "." || name == "..") return false;
  for (unsigned char c : name) {
    if (c < 0x20 || c == '/' || c == '\\' || c == 0x7F) return false;
  }
  return name.find("..") == std::string::npos;
}

std::shared_ptr<Atlas> AssetFolder::LoadAtlas(const std::string& name, std::string* error) {
  if (!IsSafeName(name)) {
    if (error) *error = "bad atlas name";
    return nullptr;
  }
  // Loaded atlases are shared; one that nobody holds any more is loaded again on demand.
  static std::map<std::string, std::weak_ptr<Atlas>> cache;
  // A new name gets an empty entry here, whose lock() is null, just like that of an atlas already
  // released.
  if (auto held = cache[name].lock()) return held;
  auto atlas = Atlas::Load(AtlasFolder(), name, error);
  // A failed load stores nothing, so the next request tries again.
  if (atlas) cache[name] = atlas;
  return atlas;
}

}  // namespace engine
