/*
 * Admits callers by ticket number: with two slots, tickets 0 and 1 run and ticket 2 waits for one
 * release.
 */
#include "WorkerSlots.h"

namespace daifugo::gameserver {

void WorkerSlots::Acquire() {
  std::unique_lock lock(mutex_);
  const std::uint64_t ticket = nextTicket_++;
  freed_.wait(lock, [this, ticket] { return ticket < admitted_; });
}

void WorkerSlots::Release() {
  {
    const std::lock_guard lock(mutex_);
    ++admitted_;
  }
  // All are woken, as notify_one could pick a thread whose ticket is not due.
  freed_.notify_all();
}

}  // namespace daifugo::gameserver
