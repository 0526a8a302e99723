#pragma once
// Callbacks handed over from the SDKs' threads to the main thread: any thread may add, the
// main thread runs them oldest first, including those added while it runs them. Shared by
// the adapters that call from other threads, so it outlives whichever side goes first.

#include <deque>
#include <functional>
#include <mutex>

namespace kestrel::ad {

class MainThreadQueue {
 public:
  void Enqueue(std::function<void()> action);
  // Runs every queued action; an escaping exception is logged and the rest still run.
  void Drain();

 private:
  std::mutex mutex_;
  std::deque<std::function<void()>> actions_;
};

}  // namespace kestrel::ad
