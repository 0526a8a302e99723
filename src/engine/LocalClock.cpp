/*
 * Answers local and universal time in ticks, from the system clock or from one injected source
 * that replaces both.
 */
#include "engine/LocalClock.h"

#include <chrono>
#include <ctime>

namespace engine {
namespace {

LocalClock::Source& Injected() {
  static LocalClock::Source source;
  return source;
}

std::int64_t SystemUtcTicks() {
  using namespace std::chrono;
  const auto since = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
  // A tick is 100 ns, so one second, 1,000,000,000 ns, becomes 10,000,000 ticks.
  return LocalClock::kUnixEpochTicks + since / 100;
}

std::int64_t LocalOffsetSeconds() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // Seconds east of UTC, daylight saving included: two hours ahead gives 7200.
  return local.tm_gmtoff;
}

}  // namespace

std::int64_t LocalClock::NowTicks() {
  if (Injected()) return Injected()();
  return SystemUtcTicks() + LocalOffsetSeconds() * kTicksPerSecond;
}

std::int64_t LocalClock::UtcNowTicks() {
  if (Injected()) return Injected()();
  return SystemUtcTicks();
}

void LocalClock::SetSource(Source source) {
  Injected() = std::move(source);
}

}  // namespace engine
