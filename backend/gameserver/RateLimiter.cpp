/*
 * Keeps a token bucket per key and refills it lazily: the time since its last use is turned into
 * tokens on the next call, so no timer is needed.
 */
#include "RateLimiter.h"

#include <algorithm>

namespace daifugo::gameserver {
namespace {

double Refilled(double tokens, double rate, double burst, std::chrono::duration<double> elapsed) {
  return std::min(burst, tokens + rate * std::max(0.0, elapsed.count()));
}

}  // namespace

bool RateLimiter::Take(const std::string& address, double cost, Clock::time_point now) {
  const std::lock_guard lock(mutex_);
  if (buckets_.size() >= sweepAt_) ForgetFullBuckets(now);
  const auto [found, added] = buckets_.try_emplace(address, Bucket{burst_, now});
  Bucket& bucket = found->second;
  if (!added) bucket.tokens = Refilled(bucket.tokens, rate_, burst_, now - bucket.refilled);
  // Moved on even when the call is refused: that time has just become tokens and would otherwise
  // be counted twice.
  bucket.refilled = now;
  if (bucket.tokens < cost) return false;
  bucket.tokens -= cost;
  return true;
}

void RateLimiter::Refund(const std::string& key, double cost) {
  const std::lock_guard lock(mutex_);
  const auto found = buckets_.find(key);
  if (found != buckets_.end()) found->second.tokens = std::min(burst_, found->second.tokens + cost);
}

void RateLimiter::ForgetFullBuckets(Clock::time_point now) {
  std::erase_if(buckets_, [&](const auto& entry) {
    const Bucket& b = entry.second;
    // Dropping a full bucket loses nothing, since Take starts an unknown key with a full one.
    return Refilled(b.tokens, rate_, burst_, now - b.refilled) >= burst_;
  });
  // Sweeps stay rare however many addresses are busy at once.
  sweepAt_ = std::max<std::size_t>(1024, 2 * buckets_.size());
}

}  // namespace daifugo::gameserver
