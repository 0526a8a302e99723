#pragma once
// The music and the table's banner atlases are asset bundles on the resource server, kept in
// the engine's versioned bundle cache. The manager holds the built-in list of the 48 bundles
// with their cache versions, downloads every bundle not cached at its version during the boot
// (with progress for the download screen), and loads one bundle's asset on request, sharing
// one load between concurrent requests for the same bundle. Kept across scenes.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/AssetBundle.h"
#include "engine/Task.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Atlas.h"
#include "foundation/storage/SingletonComponent.h"

namespace daifugo {

class AssetBundleManager : public SingletonComponent<AssetBundleManager> {
 public:
  enum class LoadPathType { SERVER_ASSET_FILE = 0, LOCAL_ASSET_FILE = 1, LOCAL_RES_FILE = 2 };

  // The first asset of a bundle: a music track or a sprite atlas.
  struct Asset {
    std::shared_ptr<engine::AudioClip> clip;
    std::shared_ptr<engine::Atlas> atlas;
  };
  using OnFinish = std::function<void(const Asset&)>;
  using OnUpdate = std::function<void(int index, float progress)>;

  static constexpr std::string_view kBundleExtension = ".bundle";
  static constexpr int kBundleCount = 48;

  // The bundles in download order, the four music tracks first.
  static const std::vector<std::pair<std::string, std::int32_t>>& assetBundleInfos();
  static std::string GetAssetBundleUrl(std::string_view assetBundleName);
  // Throws std::out_of_range for a name outside the table.
  static std::int32_t GetAssetBundleVersion(std::string_view assetBundleName);
  static int GetCountVersionCached();
  // The platform part of a bundle's file name.
  static std::string PlatformSuffix();

  // The boot's download of every missing bundle; onUpdate(index, progress) at the start and
  // the end of each download. A failed download ends on the error scene and raises.
  engine::Task CacheAssetBundle(OnUpdate onUpdate);
  // Loads one bundle (downloading it if needed) and calls onFinish with its first asset.
  engine::Task LoadASync(std::string assetBundleName, OnFinish onFinish);

  // The asset of a bundle: its ".wav" entry as a music track (written once into the data
  // folder, which the player streams from), or its ".atlas" and ".png" entries as an atlas.
  static Asset ToAsset(const std::string& name, const engine::AssetBundle& bundle);

  LoadPathType loadPathType = LoadPathType::SERVER_ASSET_FILE;
  bool isLoading(std::string_view name) const { return onFinishsDic_.contains(std::string(name)); }

 private:
  std::map<std::string, std::vector<OnFinish>> onFinishsDic_;
};

}  // namespace daifugo
