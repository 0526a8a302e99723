/*
 * Judges whether the device clock can be relied on by comparing it with a reference time. The
 * reference is the server's time after an answer, or after a pause the time expected from the
 * realtime counter. CheckTime stores the verdict in result_.
 */
#include "server/TimeChecker.h"

#include <chrono>
#include <cstdlib>

#include "server/BuildConst.h"
#include "server/ServerLog.h"
#include "services/Services.h"
#include "services/Social.h"

namespace daifugo {

bool TimeChecker::Compare(DateTime deviceUtc, DateTime serverTime) {
  // Whole minutes, cut toward zero, either way.
  const long minutes = std::labs(static_cast<long>(
      std::chrono::duration_cast<std::chrono::minutes>(deviceUtc - serverTime).count()));
  // A gap of 90 seconds counts as 1 minute, and a gap of exactly kMaxMinutes fails.
  return minutes < kMaxMinutes;
}

bool TimeChecker::Check(DateTime serverTime) {
  // Without an instance the comparison still runs, but no result is stored.
  if (TimeChecker* checker = instance()) return checker->CheckTime(serverTime);
  return Compare(DeviceClock::UtcNow(), serverTime);
}

bool TimeChecker::CheckTime(DateTime serverTime) {
  const DateTime device = DeviceClock::UtcNow();
  result_ = Compare(device, serverTime);
  if (BuildConst::APP_DEBUG()) {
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
  // A resume without a recorded pause has no start values to measure from.
  if (!pauseFlag_) return;
  pauseFlag_ = false;
  const double elapsed = DeviceClock::RealtimeSinceStartup() - pauseTime_;
  const DateTime expected =
      pauseDate_ + std::chrono::milliseconds(static_cast<long long>(elapsed * 1000.0));
  if (!CheckTime(expected)) ReloadFriendsList();
}

engine::Task TimeChecker::ReloadFriendsList() {
  // The friend lists' owner reloads them.
  engine::Task reload = services::Services::Friends().ReloadFriendsList();
  co_await reload;
}

}  // namespace daifugo
