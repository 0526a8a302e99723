#pragma once
// The engine's versioned asset-bundle cache: bundles downloaded once and kept in the data
// folder, keyed by their address (without the query) and a version. A request loads a bundle
// from the cache, or downloads it, checks it and stores it; a version raised by the game makes
// the cache miss, so the bundle is downloaded again. Each cached file carries its bundle's
// size and digest (AssetBundleCacheFile) and is checked before it counts as cached and before
// it is used: a damaged one is logged, removed and downloaded again. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/AssetBundle.h"
#include "engine/http/HttpRequest.h"

namespace engine {

class AssetBundleRequest {
 public:
  bool isDone();
  // 0..1; 1 once done.
  float progress() const;
  // Empty on success.
  const std::string& error() const { return error_; }
  // The bundle once done without error.
  const std::optional<AssetBundle>& bundle() const { return bundle_; }
  // Stops a download still running.
  void Dispose();

 private:
  friend class AssetBundleCache;
  std::string key_;
  std::unique_ptr<http::HttpRequest> download_;
  std::optional<AssetBundle> bundle_;
  std::string error_;
  bool done_ = false;
};

class AssetBundleCache {
 public:
  // The cache can be used (the data folder is there).
  static bool ready();
  // The bundle is cached at that version and its file checks out.
  static bool IsVersionCached(std::string_view url, std::int32_t version);
  static std::unique_ptr<AssetBundleRequest> LoadFromCacheOrDownload(std::string_view url,
                                                                     std::int32_t version);
  // Forgets every cached bundle (the data reset of the options).
  static void ClearCache();
  // The data-folder file name of a bundle version.
  static std::string FileName(std::string_view url, std::int32_t version);

 private:
  friend class AssetBundleRequest;
  static void Store(AssetBundleRequest& request);
};

}  // namespace engine
