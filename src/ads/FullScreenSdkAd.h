#pragma once
// One full-screen ad of a stand-in SDK network, as the interstitial and movie adapters use
// it: load, is-loaded, show until closed. Results are handed to the adapter on the main
// thread: directly, or through the manager's queue when the network calls from its thread.

#include <functional>
#include <memory>
#include <string>

#include "engine/Ref.h"
#include "engine/sdk/AdSdk.h"

namespace kestrel::ad {

class AdManager;
class MainThreadQueue;

class FullScreenSdkAd {
 public:
  using End = engine::sdk::AdSdk::FullScreenEnd;

  FullScreenSdkAd(std::string key, std::string label)
      : key_(std::move(key)), label_(std::move(label)) {}

  // The queue of the manager on the adapter's object.
  void Attach(AdManager& manager);
  void Load(std::function<void(bool)> onLoaded);
  bool IsLoaded() const;
  void Show(std::function<void(End)> onEnd);
  const std::string& key() const { return key_; }

 private:
  std::string key_;
  std::string label_;
  std::shared_ptr<MainThreadQueue> queue_;
};

}  // namespace kestrel::ad
