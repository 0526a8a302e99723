#pragma once
// Checks the device clock against the game server's: they must be less than 16 whole minutes
// apart. Checked with every answer and again on resume after a pause, so that a clock changed
// while the app was in the background is noticed.

#include <functional>

#include "server/DeviceClock.h"

namespace daifugo {

class TimeChecker {
 public:
  static constexpr long kMaxMinutes = 16;

  static TimeChecker& instance();

  bool CheckTime(DateTime serverTime);
  void OnApplicationPause(bool paused);

  bool result() const { return result_; }
  bool pauseFlag() const { return pauseFlag_; }

  // Run when a resume finds the clock moved (the friend list reload, whose answer checks the
  // clock with the server again). Set by the friend lists when they exist.
  std::function<void()> onClockMovedWhilePaused;

 private:
  bool result_ = false;
  bool pauseFlag_ = false;
  double pauseTime_ = 0.0;
  DateTime pauseDate_{};
};

}  // namespace daifugo
