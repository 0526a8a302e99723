#pragma once
// Static access to the build constants. The app sets them once at start from its settings;
// without that they keep their defaults (development environment, release build).

#include "server/BuildConstData.h"

namespace daifugo {

class BuildConst {
 public:
  enum ENV { DEVELOPMENT = 1, STAGING = 2, PRODUCTION = 3 };

  static const BuildConstData& constdata();
  static void Load(const BuildConstData& data);
  static int APP_ENV() { return constdata().env; }
  static bool APP_DEBUG() { return constdata().debug; }

  static constexpr const char* ASSETBUNDLE_RESOURCE_PATH = "Assets/AssetBundles";
  static constexpr const char* RESOURCE_PATH = "Assets/Resources";
  static constexpr const char* LOCAL_ASSETS_DIR = "InclusiveAssetBundles";
};

}  // namespace daifugo
