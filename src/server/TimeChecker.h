#pragma once
// Checks the device clock against the game server's: they must be less than 16 whole minutes
// apart. Checked with every answer and again on resume after a pause, so that a clock changed
// while the app was in the background is noticed. Made by the boot and kept for the process.

#include <functional>

#include "engine/Task.h"
#include "foundation/storage/SingletonComponent.h"
#include "server/DeviceClock.h"

namespace daifugo {

class TimeChecker : public SingletonComponent<TimeChecker> {
 public:
  static constexpr long kMaxMinutes = 16;

  bool CheckTime(DateTime serverTime);
  // The check on the process's checker (made when missing); without a running engine only
  // the comparison itself.
  static bool Check(DateTime serverTime);
  static bool Compare(DateTime deviceUtc, DateTime serverTime);

  void OnApplicationPause(bool paused) override;

  bool result() const { return result_; }
  bool pauseFlag() const { return pauseFlag_; }

 private:
  engine::Task ReloadFriendsList();

  bool result_ = false;
  bool pauseFlag_ = false;
  double pauseTime_ = 0.0;
  DateTime pauseDate_{};
};

}  // namespace daifugo
