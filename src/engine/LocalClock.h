#pragma once

#include <cstdint>
#include <functional>

namespace engine {

// The wall clock as date-time ticks: 100-nanosecond units since midnight of 1 January of
// year 1 (proleptic Gregorian calendar). Tests inject a source to fix or move the time.
class LocalClock {
 public:
  using Source = std::function<std::int64_t()>;

  static constexpr std::int64_t kTicksPerSecond = 10'000'000;
  // Ticks from year 1 to the Unix epoch (1970-01-01 00:00:00).
  static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

  // Local time (the time zone's offset applied).
  static std::int64_t NowTicks();
  // Universal time.
  static std::int64_t UtcNowTicks();
  // Replaces both clocks: the source answers local ticks, universal ticks are taken to be the
  // same. Pass nullptr to go back to the system clock.
  static void SetSource(Source source);

  static std::int64_t FromUnixSeconds(double seconds) {
    return kUnixEpochTicks + static_cast<std::int64_t>(seconds * kTicksPerSecond);
  }
  static double ToUnixSeconds(std::int64_t ticks) {
    return static_cast<double>(ticks - kUnixEpochTicks) / kTicksPerSecond;
  }
};

}  // namespace engine
