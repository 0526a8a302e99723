/*
 * Counts connections up in Open and down as leases end, under one mutex, so the per-address counts
 * add up to the total.
 */
#include "ConnectionCounter.h"

namespace daifugo::gameserver {

std::optional<ConnectionCounter::Lease> ConnectionCounter::Open(const std::string& address) {
  const std::lock_guard lock(mutex_);
  std::size_t& open = open_[address];
  if (open >= perAddress_ || openTotal_ >= total_) {
    // The look-up above made this zero entry; kept, refused addresses would pile up.
    if (open == 0) open_.erase(address);
    return std::nullopt;
  }
  ++open;
  ++openTotal_;
  return Lease(*this, address);
}

void ConnectionCounter::Close(const std::string& address) {
  const std::lock_guard lock(mutex_);
  const auto found = open_.find(address);
  if (found == open_.end()) return;
  --openTotal_;
  if (--found->second == 0) open_.erase(found);
}

}  // namespace daifugo::gameserver
