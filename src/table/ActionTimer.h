// The user's time bank at the table. Each of the user's input phases counts down from what
// is left; the bank never starts a phase below the 5-s floor and is full (allotted + 5 s) at
// each round's start and after an exchange the user chose. A running out bank answers the
// open input through its time-up handler. The bank is kept in a preference so that a restart
// in the same round goes on with it.
#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "foundation/storage/PreferenceValueFloat.h"

namespace daifugo {

class ActionTimerView;
class ActionTimerViewInfinity;
class ActiveTimer;
class Timer;

class ActionTimer : public engine::Component {
 public:
  static constexpr float TIME_MIN = 5;
  // The allotted seconds while the server locks the time of nationwide games.
  static constexpr float kLockedTimeAddMax = 10;

  engine::Ref<ActionTimerView> view;
  engine::Ref<ActionTimerViewInfinity> viewInfinity;
  bool isEnabled = false;
  bool infinity = false;
  float timeMax = 0;
  float time = 0;
  engine::Ref<Timer> timer;
  engine::Ref<ActiveTimer> activeTimer;
  std::function<void()> onTimeup;
  PreferenceValueFloat timePlef;
  double timeStart = 0;
  double timeStop = 0;

  ActionTimer();

  void Init(bool enabled, bool unlimited);
  void SetTimeAddMax(float allotted);
  void StartTimer(std::function<void()> handler);
  void StopTimer();
  void StopAndResetTimer();
  void ResetTimer(bool skipAnime);
  void ResumeTimer();
  float GetSpentTime() const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void UpdateTime(float t);
  void UpdateTimeWithAnimeReset(float t);
  void OnTimerTimeup();
  void Recover();
  void EndPhase();
  void SetGaugeVisible(bool gauge, bool circle);
};

}  // namespace daifugo
