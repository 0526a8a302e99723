/*
 * Charges an upload to two token buckets, one by account and one by address, and lets it pass when
 * both can pay its size.
 */
#include "RateLimiterQuota.h"

#include <string>

namespace daifugo::gameserver {
namespace {

constexpr double kSecondsPerDay = 24 * 60 * 60;

}  // namespace

// The whole day's quota is the burst, refilled over 86400 seconds: 864000 bytes come back at 10
// bytes a second.
RateLimiterQuota::RateLimiterQuota(std::size_t bytesPerAccount, std::size_t bytesPerAddress)
    : accounts_(static_cast<double>(bytesPerAccount) / kSecondsPerDay,
                static_cast<double>(bytesPerAccount)),
      addresses_(static_cast<double>(bytesPerAddress) / kSecondsPerDay,
                 static_cast<double>(bytesPerAddress)) {}

bool RateLimiterQuota::Take(std::int64_t userId, std::string_view address, std::size_t bytes,
                            RateLimiter::Clock::time_point now) {
  const double cost = static_cast<double>(bytes);
  const std::string account = std::to_string(userId);
  if (!accounts_.Take(account, cost, now)) return false;
  if (!address.empty() && !addresses_.Take(std::string(address), cost, now)) {
    // The account's share is handed back: nothing was stored.
    accounts_.Refund(account, cost);
    return false;
  }
  // Both shares stay spent from here on.
  return true;
}

}  // namespace daifugo::gameserver
