/*
 * Loads a track's clip through the asset bundle manager; without a manager, ready gets null at
 * once and an empty task is returned, so the caller still hears back.
 */
#include "server/BundleMusic.h"

#include "server/AssetBundleManager.h"

namespace daifugo {

engine::Task BundleMusic::LoadClip(const std::string& name, ClipReady ready) {
  AssetBundleManager* manager = AssetBundleManager::instance();
  if (manager == nullptr) {
    ready(nullptr);
    return engine::Task();
  }
  return manager->LoadASync(name,
                            [ready](const AssetBundleManager::Asset& asset) { ready(asset.clip); });
}

}  // namespace daifugo
