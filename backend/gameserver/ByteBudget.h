#pragma once
// A number of bytes shared by all connections, taken and given back from any thread: the
// memory that large request bodies may hold at once.

#include <atomic>
#include <cstddef>

namespace daifugo::gameserver {

class ByteBudget {
 public:
  explicit ByteBudget(std::size_t total) : left_(total) {}

  // Takes `bytes` when that many are left; false (nothing taken) otherwise.
  bool TryTake(std::size_t bytes) {
    std::size_t left = left_.load(std::memory_order_relaxed);
    while (left >= bytes) {
      if (left_.compare_exchange_weak(left, left - bytes, std::memory_order_relaxed)) return true;
    }
    return false;
  }
  void Give(std::size_t bytes) { left_.fetch_add(bytes, std::memory_order_relaxed); }

 private:
  std::atomic<std::size_t> left_;
};

}  // namespace daifugo::gameserver
