#pragma once
// The device's clocks as the game-server client reads them: UTC and local wall-clock time as
// plain date-times, and the engine's real time since start-up. Tests may replace them.

#include <functional>

#include "wire/GameServerDate.h"

namespace daifugo {

using DateTime = engine::net::wire::DateTime;

class DeviceClock {
 public:
  static DateTime UtcNow();
  static DateTime LocalNow();
  static double RealtimeSinceStartup();

  // Empty functions restore the system clocks.
  static void SetForTesting(std::function<DateTime()> utcNow,
                            std::function<double()> realtime = {});
};

}  // namespace daifugo
