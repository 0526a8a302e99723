#include "ConnectionThreads.h"

namespace daifugo::gameserver {

ConnectionThreads::~ConnectionThreads() {
  shutdown();
}

void ConnectionThreads::enqueue(std::function<void()> fn) {
  {
    const std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(fn));
    // Connections beyond the limit wait for a thread; they are few, as each address is capped
    // and every request has a deadline.
    if (idle_ < jobs_.size() && threads_.size() < maxThreads_) {
      threads_.emplace_back([this] { Work(); });
      return;
    }
  }
  queued_.notify_one();
}

void ConnectionThreads::shutdown() {
  std::vector<std::thread> threads;
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    threads.swap(threads_);
  }
  queued_.notify_all();
  for (std::thread& thread : threads) thread.join();
}

void ConnectionThreads::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    ++idle_;
    queued_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    --idle_;
    if (jobs_.empty()) return;  // stopping, and nothing left to finish
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    lock.unlock();
    job();
    lock.lock();
  }
}

}  // namespace daifugo::gameserver
