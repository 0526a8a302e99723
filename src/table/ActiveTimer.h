// The inactivity watchdog of an online game: counts the seconds of the user's own input
// phases without a touch or a key press and ends the game once they pass the limit. The count
// is kept across phases (only a touch, a key or a new round clears it), it never runs offline
// and it fires at most once per table.
#pragma once

#include <functional>

#include "engine/Component.h"

namespace daifugo {

class ActiveTimer : public engine::Component {
 public:
  static constexpr float kTimeLimit = 60;

  // Seconds counted without input.
  float timeNoInput = 0;
  // The watchdog has fired; stays set for the life of the table.
  bool timeout = false;
  // The table controller's time-out handler (the error scene and the disconnect).
  std::function<void()> onTimeOut;

  // Counts from now on, unless the networking service runs offline.
  void StartTimer();
  void StopTimer();

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace daifugo
