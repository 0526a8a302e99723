/*
 * Fetches the listed asset bundles through the engine's versioned cache and turns them into music
 * tracks or atlases. CacheAssetBundle downloads what is missing one bundle after another and
 * treats a failure as fatal, while LoadASync loads a single bundle, logs a failure and passes the
 * result of ToAsset to the waiting callbacks. Both wait until the cache is ready, and both build
 * URL and version from the same table, so they address the same cache entries.
 */
#include "server/AssetBundleManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/AssetBundleCache.h"
#include "engine/DataFolder.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "foundation/sound/SoundManager.h"
#include "server/BugReporter.h"
#include "server/BuildConst.h"
#include "server/ErrorController.h"
#include "server/ServerLog.h"
#include "server/URLDefinition.h"

namespace daifugo {
namespace {

// The character goes through unsigned char because std::tolower is undefined for negative values
// other than EOF.
std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// A wait for a bundle request to end; a named awaiter (g++ 12 and co_await temporaries).
engine::Task WaitFor(engine::AssetBundleRequest& request, std::function<void()> onStart) {
  if (onStart) onStart();
  // The request is held by reference, so the caller must keep it alive until this task ends.
  engine::Until done([&request] { return request.isDone(); });
  co_await done;
}

}  // namespace

// The number of rows must stay equal to kBundleCount, from which CacheAssetBundle works out its
// progress index. A version takes part in both the URL and the cache lookup, so raising it makes
// that bundle count as missing until it is downloaded again.
const std::vector<std::pair<std::string, std::int32_t>>& AssetBundleManager::assetBundleInfos() {
  static const std::vector<std::pair<std::string, std::int32_t>> infos = {
      {"bgm_daihugou_play_macth5", 0},
      {"bgm_game_normal", 0},
      {"bgm_game02", 0},
      {"bgm_title_menu", 0},
      {"cataclysm", 0},
      {"daifugo_cpu", 0},
      {"daifugo_player", 0},
      {"daihinmin", 0},
      {"downNo", 0},
      {"emperor", 0},
      {"gekishiba", 0},
      {"gekokujyou", 0},
      {"hankakumei", 0},
      {"heart", 0},
      {"heart_add", 1},
      {"heimin", 0},
      {"hinmin", 0},
      {"hugou", 0},
      {"kakumei", 0},
      {"kakumeigaeshi", 0},
      {"kazusiba", 0},
      {"kinshi", 0},
      {"miyako", 0},
      {"round", 0},
      {"round_add", 1},
      {"s11back", 0},
      {"s3", 0},
      {"sekigae", 0},
      {"shibari", 0},
      {"taisen_kaishi", 0},
      {"taisen_syuuryou", 0},
      {"_10", 0},
      {"_11", 0},
      {"_12", 0},
      {"_13", 0},
      {"_333", 0},
      {"_4", 0},
      {"_5", 0},
      {"_66", 0},
      {"_666", 0},
      {"_7", 0},
      {"_777", 0},
      {"_8", 0},
      {"_9", 0},
      {"_99", 0},
      {"_999", 0},
      {"blind", 0},
      {"_12bomber", 0},
  };
  return infos;
}

std::string AssetBundleManager::PlatformSuffix() {
  // The desktop build stands in for the Android one.
  return engine::Device::platform() == engine::Platform::IPhone ? "_ios" : "_android";
}

// Only the file name is lowered; the version lookup takes the name as given. On Android "downNo"
// gives "downno_android.bundle?ver=0" after the base URL, and "heart_add" gives
// "heart_add_android.bundle?ver=1".
std::string AssetBundleManager::GetAssetBundleUrl(std::string_view assetBundleName) {
  return URLDefinition::ASSET_BUNDLE() + Lower(assetBundleName) + PlatformSuffix() +
         std::string(kBundleExtension) +
         "?ver=" + std::to_string(GetAssetBundleVersion(assetBundleName));
}

// The match is case-sensitive, so "downNo" is found and "downno" throws.
std::int32_t AssetBundleManager::GetAssetBundleVersion(std::string_view assetBundleName) {
  for (const auto& [name, version] : assetBundleInfos()) {
    if (name == assetBundleName) return version;
  }
  throw std::out_of_range("no asset bundle " + std::string(assetBundleName));
}

// Uses the same test as CacheAssetBundle, so a result equal to kBundleCount means there is nothing
// left to download. It does not wait for the cache to become ready.
int AssetBundleManager::GetCountVersionCached() {
  int cached = 0;
  for (const auto& [name, version] : assetBundleInfos()) {
    cached += engine::AssetBundleCache::IsVersionCached(GetAssetBundleUrl(name), version) ? 1 : 0;
  }
  return cached;
}

engine::Task AssetBundleManager::CacheAssetBundle(OnUpdate onUpdate) {
  engine::Until ready([] { return engine::AssetBundleCache::ready(); });
  co_await ready;
  std::vector<std::pair<std::string, std::int32_t>> missing;
  for (const auto& [name, version] : assetBundleInfos()) {
    const std::string url = GetAssetBundleUrl(name);
    if (!engine::AssetBundleCache::IsVersionCached(url, version))
      missing.emplace_back(url, version);
  }
  // Progress counts the bundles already cached: with 3 of 48 missing, the downloads report indexes
  // 45, 46 and 47.
  int index = kBundleCount - static_cast<int>(missing.size());
  for (const auto& [url, version] : missing) {
    if (BuildConst::APP_DEBUG()) ServerLog::Write(url);
    std::unique_ptr<engine::AssetBundleRequest> request =
        engine::AssetBundleCache::LoadFromCacheOrDownload(url, version);
    engine::AssetBundleRequest* www = request.get();
    engine::Task wait = WaitFor(*www, [&] {
      if (onUpdate) onUpdate(index, www->progress());
    });
    co_await wait;
    if (!www->error().empty()) {
      const std::string error = www->error();
      ServerLog::Write("www.error=" + error);
      // The error scene is requested before the throw, which leaves the loop, so the bundles after
      // this one are not tried.
      ErrorController::LoadLevelExit("", true);
      throw std::runtime_error(error);
    }
    // Released before the next round, so only one request is held at a time.
    request.reset();
    if (onUpdate) onUpdate(index, 1.0f);
    ++index;
  }
}

// A key in onFinishsDic_ means a load of that bundle is running. A second caller only adds its
// callback, and its task ends at once, before that callback runs. Each way out of the load must
// erase the key, or later calls would queue behind a load that no longer exists. When loading
// fails, the queued callbacks are dropped without being called.
engine::Task AssetBundleManager::LoadASync(std::string assetBundleName, OnFinish onFinish) {
  if (const auto running = onFinishsDic_.find(assetBundleName); running != onFinishsDic_.end()) {
    running->second.push_back(std::move(onFinish));
    co_return;
  }
  // Registered before the first co_await, so that a call arriving during the wait joins this load.
  onFinishsDic_[assetBundleName].push_back(std::move(onFinish));
  engine::Until ready([] { return engine::AssetBundleCache::ready(); });
  co_await ready;
  std::unique_ptr<engine::AssetBundleRequest> request;
  try {
    // A name outside the table throws while these arguments are built, and is logged below like
    // any other failure to start.
    request = engine::AssetBundleCache::LoadFromCacheOrDownload(
        GetAssetBundleUrl(assetBundleName), GetAssetBundleVersion(assetBundleName));
  } catch (const std::exception& e) {
    onFinishsDic_.erase(assetBundleName);
    BugReporter::instance().AddLog("assetBundleName=" + assetBundleName + ", error=" + e.what(), "",
                                   engine::LogType::Error);
    co_return;
  }
  engine::Task wait = WaitFor(*request, nullptr);
  co_await wait;
  if (!request->error().empty()) {
    BugReporter::instance().AddLog(
        "assetBundleName=" + assetBundleName + ", error=" + request->error(), "",
        engine::LogType::Error);
    onFinishsDic_.erase(assetBundleName);  // the next request loads again
    co_return;
  }
  // The bundle is copied out because the next line destroys the request that holds it.
  const engine::AssetBundle bundle = *request->bundle();
  request.reset();
  // The list is taken and the key erased before any callback runs. A callback that asks for the
  // same bundle again then starts a new load instead of changing the list being walked.
  std::vector<OnFinish> callbacks = std::move(onFinishsDic_[assetBundleName]);
  onFinishsDic_.erase(assetBundleName);
  const Asset asset = ToAsset(assetBundleName, bundle);
  for (const OnFinish& callback : callbacks) {
    // Caught for each callback, so one that throws a std::exception does not keep the rest from
    // getting the asset.
    try {
      if (callback) callback(asset);
    } catch (const std::exception& e) {
      if (BuildConst::APP_DEBUG()) engine::LogException(e, "AssetBundleManager callback");
    }
  }
}

// Either member of the result may be null, so callers must check the one they need. Entries are
// looked up by the name as given, while the stored music file uses the lowered name, such as
// "music.bgm_title_menu.wav".
AssetBundleManager::Asset AssetBundleManager::ToAsset(const std::string& name,
                                                      const engine::AssetBundle& bundle) {
  Asset asset;
  if (const engine::AssetBundle::Entry* wav = bundle.Find(name + ".wav")) {
    const std::string file = "music." + Lower(name) + ".wav";
    const std::optional<std::string> stored = engine::DataFolder::ReadText(file);
    // The whole content is compared, so a changed track replaces the stored file and an unchanged
    // one is not written again.
    if (!stored || *stored != wav->data) engine::DataFolder::WriteText(file, wav->data);
    asset.clip = engine::AudioClip::StreamFromFile(name, engine::DataFolder::PathOf(file).string());
  }
  const engine::AssetBundle::Entry* list = bundle.Find(name + ".atlas");
  const engine::AssetBundle::Entry* png = bundle.Find(name + ".png");
  if (list != nullptr && png != nullptr) {
    auto atlas = std::make_shared<engine::Atlas>(name);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(png->data.data());
    std::shared_ptr<engine::Texture> texture =
        engine::Texture::FromImageBytes(std::span<const std::uint8_t>(bytes, png->data.size()));
    // The atlas is handed over only when the image decodes and the sprite list parses; otherwise
    // asset.atlas stays null and nothing is thrown here.
    if (texture && atlas->ParseSpriteList(list->data)) {
      atlas->SetTexture(std::move(texture));
      asset.atlas = std::move(atlas);
    }
  }
  return asset;
}

}  // namespace daifugo
