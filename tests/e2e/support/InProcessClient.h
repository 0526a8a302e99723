#pragma once
// Points the client in this test process at a data folder and at the local servers: its
// preferences from that folder, the built assets, the ad server and the game server's URLs.
#include <filesystem>
#include <string>

#include "ads/AdSettings.h"
#include "engine/DataFolder.h"
#include "engine/Preferences.h"
#include "engine/Resources.h"
#include "server/URLDefinition.h"

namespace e2e {

inline void PointInProcessClientAt(const std::filesystem::path& data,
                                   const std::string& gameServerBase,
                                   const std::string& adServerBase) {
  engine::DataFolder::SetPath(data);
  engine::Preferences::Reload();
  engine::Resources::SetAssetsFolder(std::string(DAIFUGO_BINARY_DIR) + "/assets");
  std::string error;
  kestrel::ad::AdSettings::Configure(adServerBase, "", &error);
  daifugo::URLSettings urls;
  urls.appServerDomain = {gameServerBase, gameServerBase, gameServerBase};
  urls.assetBundleBase = {gameServerBase, gameServerBase, gameServerBase};
  urls.redirectUrl = gameServerBase + "/";
  daifugo::URLDefinition::Configure(urls);
}

}  // namespace e2e
