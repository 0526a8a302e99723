// Where the project's generated art and sound live: the setting DAIFUGO_ASSETS, else an
// "assets" folder beside the executable or one level above it (the build's assets/), else
// "assets" in the working folder. Atlases are assets/atlas/NAME.png + NAME.atlas, effect
// sounds assets/sound/, music assets/music/.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/render/Atlas.h"

namespace engine {

class AssetFolder {
 public:
  static std::string Root();
  static std::string AtlasFolder() { return Root() + "/atlas"; }
  static std::string SoundFolder() { return Root() + "/sound"; }
  static std::string MusicFolder() { return Root() + "/music"; }

  // Whether a name can be a file name inside the folder: no separators, no "..", no control
  // characters. Names come from code and downloaded data alike.
  static bool IsSafeName(const std::string& name);

  // The atlas of that name, loaded once and shared while anyone holds it; null (with a reason)
  // when it is missing or broken.
  static std::shared_ptr<Atlas> LoadAtlas(const std::string& name, std::string* error = nullptr);
};

}  // namespace engine
