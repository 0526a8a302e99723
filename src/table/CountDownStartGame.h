// The 10-second countdown shown after the user pressed Ready between games. Its finish
// callback runs once, when the count reaches 0 or when the countdown is cancelled.
#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/ui/Label.h"

namespace daifugo {

class CountDownStartGame : public engine::Component {
 public:
  static constexpr double kSeconds = 10;
  static constexpr double kRefreshSeconds = 0.1;

  engine::Ref<engine::ui::Label> timerlabel;
  std::function<void()> onFinish;

  // Shows the object and counts down from 10 (a running countdown starts again).
  void StartTimer(std::function<void()> finish);
  // Finishes a running countdown at once (its callback runs); nothing otherwise.
  void CancelTimer();
  bool counting() const { return task_.isRunning(); }

 private:
  engine::Task CountDown();
  void Finish();
  engine::Task task_;
};

}  // namespace daifugo
