/*
 * A locked first-in, first-out list of callbacks, filled by Enqueue and emptied by Drain.
 */
#include "ads/MainThreadQueue.h"

#include "engine/Log.h"

namespace kestrel::ad {

void MainThreadQueue::Enqueue(std::function<void()> action) {
  std::lock_guard lock(mutex_);
  actions_.push_back(std::move(action));
}

void MainThreadQueue::Drain() {
  for (;;) {
    std::function<void()> action;
    {
      // The lock covers only the removal. Held during the call, it would deadlock an action that
      // itself calls Enqueue.
      std::lock_guard lock(mutex_);
      if (actions_.empty()) return;
      action = std::move(actions_.front());
      actions_.pop_front();
    }
    try {
      if (action) action();
    } catch (const std::exception& e) {
      engine::LogException(e, "Kestrel.Ad.AdManager.EnqueueEvent");
    }
  }
}

}  // namespace kestrel::ad
