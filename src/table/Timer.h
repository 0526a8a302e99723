// A countdown in game time: reports the seconds left every frame and calls its time-up
// callback once when they run out. It counts only while the component is enabled.
#pragma once

#include <functional>

#include "engine/Component.h"

namespace daifugo {

class Timer : public engine::Component {
 public:
  // Engine time at which the countdown ends.
  double timeup = 0;
  std::function<void(float secondsLeft)> onUpdate;
  std::function<void()> onTimeup;

  void StartTimer(float time, std::function<void(float)> onUpdate, std::function<void()> onTimeup);
  // Ends the countdown; calls the time-up callback first when asked to and it is set.
  void StopTimer(bool execTimeup);
  // The seconds left, never below 0.
  float time() const;

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace daifugo
