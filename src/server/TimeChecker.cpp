#include "server/TimeChecker.h"

#include <chrono>
#include <cstdlib>

#include "server/ClientDevice.h"
#include "server/ServerLog.h"

namespace daifugo {

TimeChecker& TimeChecker::instance() {
  static TimeChecker checker;
  return checker;
}

bool TimeChecker::CheckTime(DateTime serverTime) {
  const DateTime device = DeviceClock::UtcNow();
  // Whole minutes, cut toward zero, either way.
  const long minutes = std::labs(static_cast<long>(
      std::chrono::duration_cast<std::chrono::minutes>(device - serverTime).count()));
  result_ = minutes < kMaxMinutes;
  if (ClientDevice::Current().debugBuild) {
    ServerLog::Write("deveiceTime=" + engine::net::wire::GameServerDate::Format(device, true) +
                     ",serverTime=" + engine::net::wire::GameServerDate::Format(serverTime, true));
  }
  return result_;
}

void TimeChecker::OnApplicationPause(bool paused) {
  if (paused) {
    pauseFlag_ = true;
    pauseTime_ = DeviceClock::RealtimeSinceStartup();
    pauseDate_ = DeviceClock::UtcNow();
    return;
  }
  if (!pauseFlag_) return;
  pauseFlag_ = false;
  const double elapsed = DeviceClock::RealtimeSinceStartup() - pauseTime_;
  const DateTime expected =
      pauseDate_ + std::chrono::milliseconds(static_cast<long long>(elapsed * 1000.0));
  if (!CheckTime(expected)) {
    if (onClockMovedWhilePaused) {
      onClockMovedWhilePaused();
    } else {
      ServerLog::Write("TimeChecker: clock moved while paused; no friend list to reload yet");
    }
  }
}

}  // namespace daifugo
