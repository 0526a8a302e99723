/*
 * Reads the clocks through replaceable functions, each falling back to the system or engine when
 * empty. LocalNow builds on UtcNow, so replacing UTC moves local time too.
 */
#include "server/DeviceClock.h"

#include <chrono>
#include <ctime>

#include "engine/Time.h"

namespace daifugo {
namespace {

using namespace std::chrono;

struct Overrides {
  std::function<DateTime()> utcNow;
  std::function<double()> realtime;
};

Overrides& Current() {
  static Overrides overrides;
  return overrides;
}

DateTime SystemUtcNow() {
  return time_point_cast<milliseconds>(system_clock::now());
}

}  // namespace

DateTime DeviceClock::UtcNow() {
  return Current().utcNow ? Current().utcNow() : SystemUtcNow();
}

DateTime DeviceClock::LocalNow() {
  const DateTime utc = UtcNow();
  const std::time_t seconds = system_clock::to_time_t(utc);
  std::tm local{};
  localtime_r(&seconds, &local);
  // The zone's offset is added to the time itself: 12:00 UTC at +9 hours gains 32400 seconds and
  // reads 21:00. Such a value must not be compared with UtcNow.
  return utc + std::chrono::seconds(local.tm_gmtoff);
}

double DeviceClock::RealtimeSinceStartup() {
  if (Current().realtime) return Current().realtime();
  return engine::Time::realtimeSinceStartup();
}

// Both functions are replaced together: passing only utcNow restores the engine's real time.
void DeviceClock::SetForTesting(std::function<DateTime()> utcNow,
                                std::function<double()> realtime) {
  Current().utcNow = std::move(utcNow);
  Current().realtime = std::move(realtime);
}

}  // namespace daifugo
