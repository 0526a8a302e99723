/*
 * Counts down to a fixed end time in a coroutine and then hides the object and runs the callback.
 * Cancelling takes the same path through Finish, so both ends behave alike.
 */
#include "table/CountDownStartGame.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/Object.h"
#include "engine/Time.h"
#include "table/CallOnce.h"

namespace daifugo {

void CountDownStartGame::StartTimer(std::function<void()> finish) {
  // A restart stops the old count without finishing it, so the replaced callback does not run.
  task_.Stop();
  onFinish = std::move(finish);
  object().SetActive(true);
  task_ = CountDown();
}

void CountDownStartGame::CancelTimer() {
  if (!task_.isRunning()) return;
  task_.Stop();
  Finish();
}

engine::Task CountDownStartGame::CountDown() {
  const double end = engine::Time::time() + kSeconds;
  while (engine::Time::time() < end) {
    // Rounded down: 9.9 seconds left shows 9, and the last second shows 0.
    const double left = std::floor(end - engine::Time::time());
    if (engine::ui::Label* label = timerlabel.get()) {
      label->SetText(std::to_string(static_cast<int>(left)));
    }
    co_await engine::Seconds(kRefreshSeconds);
  }
  Finish();
}

void CountDownStartGame::Finish() {
  task_ = engine::Task();
  object().SetActive(false);
  // The callback comes last, so one that starts a new countdown does not have its object hidden
  // again.
  CallOnce(onFinish);
}

}  // namespace daifugo
