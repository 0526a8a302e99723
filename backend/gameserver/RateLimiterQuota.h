#pragma once
// A daily quota of bytes that one kind of record (game reports, bug reports) may add to the
// database: per account and per client address, refilled evenly over a day. Safe from any
// thread; an in-process caller (no address) counts against its account only.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "RateLimiter.h"

namespace daifugo::gameserver {

class RateLimiterQuota {
 public:
  RateLimiterQuota(std::size_t bytesPerAccount, std::size_t bytesPerAddress);

  // Counts `bytes` for the account and the address; false, and nothing counted, when either
  // has less of its quota left.
  bool Take(std::int64_t userId, std::string_view address, std::size_t bytes,
            RateLimiter::Clock::time_point now = RateLimiter::Clock::now());

 private:
  RateLimiter accounts_;
  RateLimiter addresses_;
};

}  // namespace daifugo::gameserver
