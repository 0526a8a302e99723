/*
 * Counts an input phase down from a bank of seconds and keeps the gauge, the countdown component
 * and the inactivity watchdog in step with it. Init comes first, then SetTimeAddMax, because
 * resets and resumes work from timeMax. StartTimer opens a phase with the seconds left in time;
 * the phase closes through StopTimer, StopAndResetTimer or, when the seconds run out,
 * OnTimerTimeup. What is left in time carries over to the next phase.
 */
#include "table/ActionTimer.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/Object.h"
#include "engine/Time.h"
#include "foundation/storage/PreferenceKeys.h"
#include "table/ActionTimerView.h"
#include "table/ActionTimerViewInfinity.h"
#include "table/ActiveTimer.h"
#include "table/Timer.h"

namespace daifugo {

ActionTimer::ActionTimer() : timePlef(std::string(PreferenceKeys::kTimeBankLeft), 0.0f, true) {}

void ActionTimer::Awake() {
  Timer* t = GetComponent<Timer>();
  timer = t ? t : object().AddComponent<Timer>();
  ActiveTimer* a = GetComponent<ActiveTimer>();
  activeTimer = a ? a : object().AddComponent<ActiveTimer>();
}

// A bank that is switched off must not overwrite the stored seconds.
void ActionTimer::OnDestroy() {
  if (isEnabled) timePlef.value(time);
}

void ActionTimer::Init(bool enabled, bool unlimited) {
  isEnabled = enabled;
  if (!isEnabled) return;
  infinity = unlimited;
  if (ActiveTimer* a = activeTimer.get()) a->timeNoInput = 0;
}

void ActionTimer::SetTimeAddMax(float allotted) {
  if (!isEnabled) return;
  if (infinity) {
    timeMax = 0;
  } else {
    timeMax = allotted + TIME_MIN;
    if (ActionTimerView* v = view.get()) v->timeAddMax = allotted;
  }
  // The bank is cut here but not filled: with 10 allotted the limit is 15, so 22 becomes 15 while
  // 8 stays 8.
  time = std::min(time, timeMax);
}

void ActionTimer::StartTimer(std::function<void()> handler) {
  if (!isEnabled) return;
  if (infinity) {
    onTimeup = nullptr;
    SetGaugeVisible(false, true);
  } else {
    onTimeup = std::move(handler);
    // A refill may still be in its hold; stopping it first keeps it from fading out and hiding the
    // gauge of the phase that starts here.
    if (ActionTimerView* v = view.get()) v->StopAnime();
    SetGaugeVisible(true, false);
    if (Timer* t = timer.get()) {
      t->StartTimer(
          time, [this](float left) { UpdateTime(left); }, [this] { OnTimerTimeup(); });
    }
  }
  if (ActiveTimer* a = activeTimer.get()) a->StartTimer();
  timeStart = engine::Time::time();
}

void ActionTimer::StopTimer() {
  if (!isEnabled) return;
  EndPhase();
  Recover();
}

void ActionTimer::StopAndResetTimer() {
  if (!isEnabled) return;
  EndPhase();
  if (infinity) {
    SetGaugeVisible(false, false);
  } else {
    // The gauge is not hidden here, because the refill animation shows it and hides it again
    // itself.
    UpdateTimeWithAnimeReset(timeMax);
  }
}

void ActionTimer::ResetTimer(bool skipAnime) {
  if (!isEnabled || infinity) return;
  if (skipAnime) {
    UpdateTime(timeMax);
  } else {
    UpdateTimeWithAnimeReset(timeMax);
  }
}

// With a limit of 15, a stored 0 resumes at 5 and a stored 40 at 15. The inner max keeps the upper
// bound from falling below the lower one while timeMax is still 0, which std::clamp does not
// allow.
void ActionTimer::ResumeTimer() {
  if (!isEnabled || infinity) return;
  // A stale or missing stored value never means an instant time-up.
  UpdateTime(std::clamp(timePlef.value(), TIME_MIN, std::max(TIME_MIN, timeMax)));
}

// A stamp of 0 means that no phase has started or ended yet.
float ActionTimer::GetSpentTime() const {
  if (timeStart == 0 || timeStop == 0) return 0;
  return static_cast<float>(timeStop - timeStart);
}

void ActionTimer::UpdateTime(float t) {
  time = t;
  if (infinity) return;
  if (ActionTimerView* v = view.get()) v->SetTime(t);
}

// The bank itself jumps to the new value at once; the view gets the old one only to animate from
// it.
void ActionTimer::UpdateTimeWithAnimeReset(float t) {
  const float previous = time;
  time = t;
  if (ActionTimerView* v = view.get()) v->SetTimeWithAnimeReset(t, previous);
}

void ActionTimer::OnTimerTimeup() {
  // The phase is over before the handler runs, so an input the handler opens keeps its own
  // countdown and watchdog.
  std::function<void()> handler = std::move(onTimeup);
  // A moved-from std::function has an unspecified state, so it is emptied explicitly.
  onTimeup = nullptr;
  Recover();
  if (ActiveTimer* a = activeTimer.get()) a->StopTimer();
  timeStop = engine::Time::time();
  if (handler) handler();
}

// Dropping the handler first means that a phase ended by the caller can no longer answer the input
// through a time-up.
void ActionTimer::EndPhase() {
  onTimeup = nullptr;
  if (Timer* t = timer.get()) t->StopTimer(false);
  if (ActiveTimer* a = activeTimer.get()) a->StopTimer();
  timeStop = engine::Time::time();
}

void ActionTimer::Recover() {
  if (time < TIME_MIN) UpdateTime(TIME_MIN);
  SetGaugeVisible(false, false);
}

void ActionTimer::SetGaugeVisible(bool gauge, bool circle) {
  if (ActionTimerView* v = view.get()) v->SetVisible(gauge);
  if (ActionTimerViewInfinity* c = viewInfinity.get()) c->SetVisible(circle);
}

}  // namespace daifugo
