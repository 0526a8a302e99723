/*
 * Runs the countdown as a coroutine that Open starts and that reads the clock once a frame, so the
 * label follows the target time with no timer of its own. Time-out and cancel both end in Close;
 * isCancel_, cleared at each Open, tells a caller which of them it was.
 */
#include "foundation/ui/DialogWaitTime.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "foundation/ui/BackkeyBinding.h"
#include "foundation/ui/ModalFrame.h"
#include "foundation/ui/UiBuild.h"

namespace daifugo {

void DialogWaitTime::Open(double target) {
  object().SetActive(true);
  timeOfConnectable = target;
  isCancel_ = false;
  Countdown();
}

engine::Task DialogWaitTime::Countdown() {
  for (;;) {
    const double n = std::ceil(timeOfConnectable - engine::Time::time());
    if (engine::ui::Label* l = timeLabel.get())
      l->SetText(std::to_string(static_cast<long long>(std::max(0.0, n))));
    // Rounding up makes n negative only a full second past the target: for target 10, time 10.4
    // gives ceil(-0.4), still shown as 0, and time 11 gives -1 and closes.
    if (n < 0) {
      Close();
      co_return;
    }
    co_await engine::NextFrame();
  }
}

void DialogWaitTime::OnCancel() {
  isCancel_ = true;
  Close();
}

void DialogWaitTime::Close() {
  object().SetActive(false);
}

void DialogWaitTime::Build(engine::Object& root) {
  using namespace uibuild;
  const ModalFrame frame =
      ModalFrame::Build(root, {.depth = 150, .dimAlpha = 0.6f, .width = 420, .height = 320});
  auto* wait = root.AddComponent<DialogWaitTime>();
  engine::Object* window = frame.window;
  engine::ui::Label* time = LabelChild(*window, "Time", "0", 72, 300, 110, 2, 0, 50);
  time->SetColor(kTextDark);
  engine::Ref<DialogWaitTime> self(wait);
  ButtonChild(*window, "ButtonCancel", "button_gray", "キャンセル", 220, 84, 3, 0, -90,
              [self] {
                if (self) self->OnCancel();
              })
      ->object()
      .AddComponent<BackkeyBinding>();
  wait->timeLabel = time;
  root.SetActive(false);
}

}  // namespace daifugo
