/*
 * Keeps the end of the countdown as an absolute engine time: StartTimer stores it and enables the
 * component, and Update compares the clock with it each frame until StopTimer disables the
 * component again.
 */
#include "table/Timer.h"

#include <algorithm>
#include <utility>

#include "engine/Time.h"

namespace daifugo {

void Timer::Awake() {
  SetEnabled(false);
}

void Timer::StartTimer(float time, std::function<void(float)> update,
                       std::function<void()> timeupCall) {
  onUpdate = std::move(update);
  onTimeup = std::move(timeupCall);
  timeup = engine::Time::time() + time;
  SetEnabled(true);
}

void Timer::StopTimer(bool execTimeup) {
  // The callbacks are cleared before the time-up call, so a countdown started from inside it
  // survives.
  std::function<void()> call = execTimeup ? std::move(onTimeup) : nullptr;
  onTimeup = nullptr;
  onUpdate = nullptr;
  SetEnabled(false);
  if (call) call();
}

float Timer::time() const {
  return static_cast<float>(std::max(0.0, timeup - engine::Time::time()));
}

void Timer::Update() {
  const double now = engine::Time::time();
  // In the frame that reaches the end, only the time-up callback runs; onUpdate gets no last call
  // with 0.
  if (now >= timeup) {
    StopTimer(true);
  } else if (onUpdate) {
    onUpdate(static_cast<float>(timeup - now));
  }
}

}  // namespace daifugo
