/*
 * Adds up frame time while the component is enabled and calls onTimeOut after too long without
 * input; starting and stopping merely switch the component.
 */
#include "table/ActiveTimer.h"

#include "engine/Time.h"
#include "engine/input/Input.h"
#include "services/OnlinePlay.h"
#include "services/Services.h"

namespace daifugo {

void ActiveTimer::Awake() {
  SetEnabled(false);
}

void ActiveTimer::StartTimer() {
  if (services::Services::Online().IsOfflineMode()) return;
  SetEnabled(true);
}

void ActiveTimer::StopTimer() {
  SetEnabled(false);
}

void ActiveTimer::Update() {
  timeNoInput += static_cast<float>(engine::Time::deltaTime());
  if (engine::Input::anyKey() || engine::Input::touchCount() > 0) {
    timeNoInput = 0;
    return;
  }
  // Outside a game the count keeps growing, so it can fire on the first idle frame in a game.
  if (timeNoInput <= kTimeLimit || timeout || !services::Services::Online().IsInGame()) return;
  timeout = true;
  SetEnabled(false);
  if (onTimeOut) onTimeOut();
}

}  // namespace daifugo
