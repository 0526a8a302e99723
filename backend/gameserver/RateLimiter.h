#pragma once
// A token bucket per client address: `rate` tokens a second, at most `burst` saved up. Safe
// from any thread. Addresses whose bucket has filled up again are forgotten, so the table stays
// as small as the set of recently busy addresses.

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace daifugo::gameserver {

class RateLimiter {
 public:
  using Clock = std::chrono::steady_clock;

  RateLimiter(double ratePerSecond, double burst) : rate_(ratePerSecond), burst_(burst) {}

  // Takes one token of `address`; false when its bucket is empty.
  bool Take(const std::string& address, Clock::time_point now = Clock::now()) {
    return Take(address, 1.0, now);
  }
  // Takes `cost` tokens of `key`; false, and none taken, when it has fewer.
  bool Take(const std::string& key, double cost, Clock::time_point now);
  // Gives back `cost` tokens taken from `key` (within its burst).
  void Refund(const std::string& key, double cost);

 private:
  struct Bucket {
    double tokens = 0;
    Clock::time_point refilled{};
  };
  void ForgetFullBuckets(Clock::time_point now);

  const double rate_;
  const double burst_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
  std::size_t sweepAt_ = 1024;
};

}  // namespace daifugo::gameserver
