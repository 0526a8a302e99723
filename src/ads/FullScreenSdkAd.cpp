/*
 * Loads and shows one full-screen ad through the SDK, addressed by its key. With a queue attached,
 * results wait there until it is drained; without one they run directly in the SDK's callback.
 */
#include "ads/FullScreenSdkAd.h"

#include "ads/AdManager.h"
#include "ads/MainThreadQueue.h"

namespace kestrel::ad {

void FullScreenSdkAd::Attach(AdManager& manager) {
  queue_ = manager.eventQueue();
}

void FullScreenSdkAd::Load(std::function<void(bool)> onLoaded) {
  // The callback holds its own reference to the queue and not this object, so it stays valid if
  // the adapter goes first.
  std::shared_ptr<MainThreadQueue> queue = queue_;
  engine::sdk::AdSdk::Instance().LoadFullScreen(key_, [queue, onLoaded](bool ok) {
    if (queue) {
      queue->Enqueue([onLoaded, ok] { onLoaded(ok); });
    } else {
      onLoaded(ok);
    }
  });
}

bool FullScreenSdkAd::IsLoaded() const {
  return engine::sdk::AdSdk::Instance().IsLoaded(key_);
}

void FullScreenSdkAd::Show(std::function<void(End)> onEnd) {
  std::shared_ptr<MainThreadQueue> queue = queue_;
  engine::sdk::AdSdk::Instance().ShowFullScreen(key_, label_, [queue, onEnd](End end) {
    if (queue) {
      queue->Enqueue([onEnd, end] { onEnd(end); });
    } else {
      onEnd(end);
    }
  });
}

}  // namespace kestrel::ad
