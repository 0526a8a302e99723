/*
 * Keeps, per device and per address, the times of recent lookups in a sliding window. Allow holds
 * the lock while it checks both limits and then records the lookup; UnderLimit and Count rely on
 * that lock.
 */
#include "InheritLimiter.h"

namespace daifugo::gameserver {

InheritLimiter::InheritLimiter(int perWindow, Clock::duration window)
    : perWindow_(perWindow), window_(window) {}

bool InheritLimiter::Allow(std::string_view device, std::string_view address,
                           Clock::time_point now) {
  std::lock_guard lock(mutex_);
  // The "d:" and "a:" prefixes keep a device and an address with the same text apart in the one
  // map.
  const std::string deviceKey = "d:" + std::string(device);
  const std::string addressKey = "a:" + std::string(address);
  const int addressLimit = perWindow_ * kAddressFactor;
  // Both limits are checked before either is counted, so a lookup refused for its address costs
  // the device nothing. With the defaults a device gets 10 tries and an address 30.
  if (!UnderLimit(deviceKey, perWindow_, now)) return false;
  if (!address.empty() && !UnderLimit(addressKey, addressLimit, now)) return false;
  Count(deviceKey, now);
  if (!address.empty()) Count(addressKey, now);
  return true;
}

bool InheritLimiter::UnderLimit(const std::string& key, int limit, Clock::time_point now) {
  auto found = recent_.find(key);
  if (found == recent_.end()) return true;
  std::deque<Clock::time_point>& times = found->second;
  while (!times.empty() && now - times.front() >= window_) times.pop_front();
  if (times.empty()) {
    recent_.erase(found);
    return true;
  }
  return static_cast<int>(times.size()) < limit;
}

void InheritLimiter::Count(const std::string& key, Clock::time_point now) {
  if (recent_.size() >= kMaxKeys && !recent_.contains(key)) {
    // Forget keys whose window has passed; if all are recent, forget an arbitrary one.
    std::erase_if(recent_, [&](const auto& entry) {
      return entry.second.empty() || now - entry.second.back() >= window_;
    });
    if (recent_.size() >= kMaxKeys) recent_.erase(recent_.begin());
  }
  recent_[key].push_back(now);
}

}  // namespace daifugo::gameserver
