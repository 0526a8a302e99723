#pragma once
// The workers that answer actions: at most `count` answers are made at once, and waiting
// requests are let in first come, first served. Reading a request and writing its answer
// happen outside a slot, so a slow client never keeps one.

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace daifugo::gameserver {

class WorkerSlots {
 public:
  explicit WorkerSlots(int count) : admitted_(static_cast<std::uint64_t>(count)) {}

  // Holds one slot for its lifetime.
  class Held {
   public:
    explicit Held(WorkerSlots& slots) : slots_(slots) { slots_.Acquire(); }
    ~Held() { slots_.Release(); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

   private:
    WorkerSlots& slots_;
  };

 private:
  void Acquire();
  void Release();

  std::mutex mutex_;
  std::condition_variable freed_;
  std::uint64_t nextTicket_ = 0;
  std::uint64_t admitted_;  // tickets below this one may run: the slots plus every release
};

}  // namespace daifugo::gameserver
