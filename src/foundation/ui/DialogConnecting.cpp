/*
 * Shows a waiting overlay and lets callers pace themselves around it. Open sets acitiveTime, Wait
 * sleeps until then, and Close or CloseTask takes the overlay down through DialogAnime. Closing
 * does not look at acitiveTime itself, so a caller that wants the minimum display time must await
 * Wait first.
 */
#include "foundation/ui/DialogConnecting.h"

#include <algorithm>

#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/ui/Sprite.h"
#include "foundation/ui/DialogAnime.h"
#include "foundation/ui/Indicator.h"
#include "foundation/ui/ModalFrame.h"
#include "foundation/ui/UiBuild.h"

namespace daifugo {

void DialogConnecting::Awake() {
  if (!daialogAnime) daialogAnime = object().GetComponent<DialogAnime>();
}

DialogAnime* DialogConnecting::Anime() {
  // Looked up here as well as in Awake, because a template that has never been active may not have
  // run Awake yet.
  if (!daialogAnime) daialogAnime = object().GetComponent<DialogAnime>();
  return daialogAnime.get();
}

float DialogConnecting::TimeOfOpen() {
  DialogAnime* a = Anime();
  return a ? a->timeOfOpen : 0.2f;
}

void DialogConnecting::Open(bool skipAnime) {
  object().SetActive(true);
  // With the defaults, opening at 10.0 gives 10.7: a Wait at 10.4 takes 0.3 s and one at 11.0
  // takes none. The fade time is counted even when skipAnime is set.
  acitiveTime = engine::Time::time() + TimeOfOpen() + minOfActive;
  if (DialogAnime* a = Anime()) a->Open(skipAnime);
}

engine::Task DialogConnecting::OpenTask() {
  Open(false);
  // The extra 0.1 s leaves room for the fade's finish step, which shows the window.
  return WaitFor(TimeOfOpen() + 0.1);
}

engine::Task DialogConnecting::Wait() {
  return WaitFor(std::max(0.0, acitiveTime - engine::Time::time()));
}

// Not a member coroutine: the wait belongs to the caller, whatever the overlay does.
engine::Task DialogConnecting::WaitFor(double seconds) {
  if (seconds > 0) co_await engine::Seconds(seconds);
}

void DialogConnecting::Close(std::function<void()> onFinish, bool skipAnime) {
  if (object().activeSelf()) {
    // The returned task is dropped on purpose: the closing has already been started inside the
    // call, and the task would only wait for its end.
    CloseTask(std::move(onFinish), skipAnime);
    return;
  }
  if (onFinish) onFinish();
}

// The first step runs within the call (the overlay may be inactive, where a task of its own
// could not start); the rest waits as the caller's task.
engine::Task DialogConnecting::CloseTask(std::function<void()> onFinish, bool skipAnime) {
  if (!object().activeSelf()) {
    if (onFinish) onFinish();
    return WaitFor(0);
  }
  if (DialogAnime* a = Anime()) {
    a->Close(std::move(onFinish), skipAnime);
  } else {
    object().SetActive(false);
    if (onFinish) onFinish();
  }
  // The skipped close is already complete. Waiting for inactivity here could hang on a new showing
  // if onFinish had reopened the overlay.
  if (skipAnime) return WaitFor(0);
  return WaitUntilInactive(engine::Ref<engine::Object>(&object()));
}

// Holds its own reference, so destruction of the overlay also ends the wait.
engine::Task DialogConnecting::WaitUntilInactive(engine::Ref<engine::Object> overlay) {
  {
    engine::Until ready([overlay] { return !overlay || !overlay->activeSelf(); });
    co_await ready;
  }
}

// Builds the ring in two layers, a full base and a green arc above it covering 0.3 of the circle,
// about 108 degrees, which is handed to an Indicator. Its depth of 200 is higher than the message
// dialog's 100.
void DialogConnecting::Build(engine::Object& root) {
  using namespace uibuild;
  const ModalFrame frame =
      ModalFrame::Build(root, {.depth = 200, .dimAlpha = 0.5f, .width = 180, .height = 180});
  auto* connecting = root.AddComponent<DialogConnecting>();
  auto* anime = root.AddComponent<DialogAnime>();
  engine::Object* window = frame.window;
  SpriteChild(*window, "Ring", "table", "time_gauge_base", 110, 110, 2);
  engine::ui::Sprite* light =
      SpriteChild(*window, "Light", "table", "time_gauge_green", 110, 110, 3);
  light->fillKind = engine::FillKind::Radial360;
  light->fillAmount = 0.3f;
  light->object().AddComponent<Indicator>()->lightSp = light;
  anime->bg = frame.bg;
  anime->window = window;
  connecting->daialogAnime = anime;
  root.SetActive(false);
}

}  // namespace daifugo
