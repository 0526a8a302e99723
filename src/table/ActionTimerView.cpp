/*
 * Draws a number of seconds as a green and a red part and animates the change between their two
 * layouts. SetTime takes each new value, lets ShowValue split it over both parts and calls Layout
 * when the red limit is crossed. A refill runs as two tasks: ResetAnime fades the gauge in, starts
 * Fill for the moving numbers, waits and hides the gauge. The flag animeReset links them to the
 * outside: once StopAnime clears it, the waiting task leaves the gauge visible.
 */
#include "table/ActionTimerView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Object.h"
#include "engine/Time.h"
#include "foundation/tween/MyTween.h"
#include "foundation/ui/UiBuild.h"
#include "table/ActionTimerViewInfinity.h"

namespace daifugo {
namespace {

using engine::Vec3;

constexpr float kLayoutSeconds = 1;
constexpr float kFadeSeconds = 0.1f;
constexpr float kFillSeconds = 1;
constexpr float kResetHoldSeconds = 1.5f;
// Scales of the part that is not at the centre; the central part has scale 1.
constexpr float kSmallCircle = 0.3f;
constexpr float kSmallLabel = 0.5f;

void SetScale(const engine::Ref<engine::Object>& o, float s) {
  if (engine::Object* p = o.get()) p->SetLocalScale({s, s, s});
}

void SetPlace(const engine::Ref<engine::Object>& o, Vec3 place) {
  if (engine::Object* p = o.get()) p->SetLocalPosition(place);
}

// Rounds up, so 4.2 shows as 5. The small slack absorbs float error: 5.00005 still shows as 5 and
// not as 6.
std::string Ceil(float v) {
  return std::to_string(static_cast<int>(std::ceil(v - 1e-4f)));
}

// A tween that is gone counts as finished, so the loops waiting on it end.
bool Running(const engine::Ref<MyTween>& t) {
  const MyTween* tw = t.get();
  return tw && tw->isRunning();
}

}  // namespace

ActionTimerView& ActionTimerView::Build(engine::Object& root) {
  using namespace uibuild;
  // An empty sprite carries the alpha of the whole gauge.
  root.AddComponent<engine::ui::Sprite>()->SetSize(1, 1);
  engine::Object* green = Child(root, "Green");
  engine::Object* greenCircle = Child(*green, "Circle");
  SpriteChild(*greenCircle, "Base", "table", "time_gauge_base", 100, 100, 30);
  engine::ui::Sprite* ring =
      SpriteChild(*greenCircle, "Ring", "table", "time_gauge_green", 100, 100, 31);
  ring->fillKind = engine::FillKind::Radial360;
  engine::ui::Label* greenLabel = LabelChild(*green, "Label", "", 40, 80, 50, 32);
  engine::Object* red = Child(root, "Red", -62, 46);
  engine::Object* redCircle = Child(*red, "Circles");
  engine::ui::Label* redLabel = LabelChild(*red, "Label", "", 40, 80, 50, 32);
  redLabel->SetColor(engine::Color::FromBytes(229, 57, 53));
  auto* view = root.AddComponent<ActionTimerView>();
  constexpr float kRing = 40;
  for (int i = 0; i < 5; ++i) {
    // Round the ring from the top, clockwise, one circle per second.
    const float a = 3.14159265f / 2 - 2 * 3.14159265f * static_cast<float>(i) / 5;
    // The angle starts at 90 degrees and falls by 72 per circle: circle 0 lies at (0, 40), circle
    // 1 at about (38, 12.4). The order matters, since ShowValue hides from the highest index down
    // and the top circle is the last to go.
    engine::ui::Sprite* dot =
        SpriteChild(*redCircle, "Circle" + std::to_string(i), "table", "time_gauge_red", 18, 18, 31,
                    kRing * std::cos(a), kRing * std::sin(a));
    view->circlesRed.push_back(&dot->object());
  }
  view->labelGreen = greenLabel;
  view->circleGreen = ring;
  view->tGreenRoot = green;
  view->labelRed = redLabel;
  view->tRedRoot = red;
  // Record reads parents and positions from the references, so they must all be set by now.
  view->Record();
  // A sibling: hiding the gauge's root must not hide the circle.
  engine::Object* circle = engine::Object::Create("ActionTimerInfinity", root.parent());
  // Both objects have the same parent, so the same local position puts them in the same place.
  circle->SetLocalPosition(root.localPosition());
  view->infinity = &ActionTimerViewInfinity::Build(*circle);
  return *view;
}

void ActionTimerView::Awake() {
  Record();
}

// Takes the places of the two parts as they stand for the green layout, so it must not run while
// the red layout is shown. A repeated run is harmless there, because SetLayout(false) puts back
// the places just read.
void ActionTimerView::Record() {
  if (circleGreen) tGreenCircle = circleGreen->object().parent();
  if (labelGreen) tGreenText = &labelGreen->object();
  if (!circlesRed.empty() && circlesRed.front()) tRedCircle = circlesRed.front()->parent();
  if (labelRed) tRedText = &labelRed->object();
  if (tGreenRoot) positionCenter = tGreenRoot->localPosition();
  if (tRedRoot) positionLeftUp = tRedRoot->localPosition();
  // The corner for the small green part mirrors the red one's: (-62, 46) gives (-62, -46).
  positionLeftDown = {positionLeftUp.x, -positionLeftUp.y, 0};
  object().SetActive(false);
  modeRed = false;
  SetLayout(false);
}

engine::ui::Widget* ActionTimerView::RootWidget() const {
  return object().GetComponent<engine::ui::Widget>();
}

void ActionTimerView::SetTime(float seconds) {
  if (!enabled()) return;
  const bool was = modeRed;
  // Exactly 5 s already counts as red. The mode is set before ShowValue, which reads it for the
  // circles.
  modeRed = seconds <= kRedSeconds;
  ShowValue(seconds);
  // Laying out on each value would restart the one-second tweens again and again.
  if (modeRed != was) Layout();
}

// Splits t at 5 s. With timeAddMax 10, 12.3 gives a green label of 8, a ring filled to 0.73 and a
// red label of 5; 3.2 gives 0, an empty ring, a red label of 4 and, in red mode, four circles.
void ActionTimerView::ShowValue(float t) {
  const float m = std::min(t, kRedSeconds);
  if (labelGreen) labelGreen->SetText(Ceil(t - m));
  if (labelRed) labelRed->SetText(Ceil(m));
  if (circleGreen) circleGreen->fillAmount = timeAddMax > 0 ? (t - m) / timeAddMax : 0;
  const int shown = modeRed ? static_cast<int>(std::ceil(m - 1e-4f)) : 0;
  for (std::size_t i = 0; i < circlesRed.size(); ++i) {
    if (engine::Object* c = circlesRed[i].get()) c->SetActive(static_cast<int>(i) < shown);
  }
}

void ActionTimerView::Layout() {
  // Tweens of an earlier change would go on pulling the parts away from the new layout.
  for (const engine::Ref<MyTween>& t : tweensModeRed) {
    if (MyTween* tw = t.get()) MyTween::Discard(tw->object());
  }
  tweensModeRed.clear();
  // Only the change to red on a visible gauge is animated; a hidden gauge and the return to green
  // take their layout at once.
  if (modeRed && object().activeInHierarchy()) {
    TweenToRed();
  } else {
    SetLayout(modeRed);
  }
}

void ActionTimerView::SetLayout(bool red) {
  SetPlace(tGreenRoot, red ? positionLeftDown : positionCenter);
  SetScale(tGreenCircle, red ? kSmallCircle : 1);
  SetScale(tGreenText, red ? kSmallLabel : 1);
  SetPlace(tRedRoot, red ? positionCenter : positionLeftUp);
  SetScale(tRedCircle, red ? 1 : kSmallCircle);
  SetScale(tRedText, red ? 1 : kSmallLabel);
}

// The targets must match SetLayout(true), so that both ways end in the same picture. Each tween is
// kept in tweensModeRed for Layout to discard.
void ActionTimerView::TweenToRed() {
  auto move = [this](const engine::Ref<engine::Object>& o, Vec3 to) {
    if (engine::Object* p = o.get())
      tweensModeRed.push_back(&MyTween::Move(*p, to, kLayoutSeconds));
  };
  auto scale = [this](const engine::Ref<engine::Object>& o, float s) {
    if (engine::Object* p = o.get()) {
      tweensModeRed.push_back(&MyTween::Add(*p, kLayoutSeconds).Scale({s, s, s}));
    }
  };
  move(tGreenRoot, positionLeftDown);
  scale(tGreenCircle, kSmallCircle);
  scale(tGreenText, kSmallLabel);
  move(tRedRoot, positionCenter);
  scale(tRedCircle, 1);
  scale(tRedText, 1);
}

void ActionTimerView::SetVisible(bool visible) {
  if (!enabled()) return;
  object().SetActive(visible);
  // A refill's fade can have left the alpha below 1.
  if (engine::ui::Widget* w = RootWidget()) w->SetAlpha(1);
}

void ActionTimerView::StopAnime() {
  if (!enabled()) return;
  fill_.Stop();
  animeReset = false;
}

void ActionTimerView::SetTimeWithAnimeReset(float newSeconds, float previousSeconds) {
  if (!enabled()) return;
  // The object is activated before the task starts, and an earlier refill is stopped so that it
  // cannot hide the gauge during this one.
  object().SetActive(true);
  reset_.Stop();
  reset_ = ResetAnime(newSeconds, previousSeconds);
}

engine::Task ActionTimerView::ResetAnime(float newSeconds, float previousSeconds) {
  animeReset = true;
  fill_.Stop();
  // The refill runs in the green layout even if it starts below 5 s, so the red circles stay
  // hidden.
  modeRed = false;
  Layout();
  if (engine::ui::Widget* w = RootWidget()) {
    w->SetAlpha(0);
    engine::Ref<MyTween> in(&MyTween::Add(object(), kFadeSeconds).FadeIn());
    while (Running(in)) co_await engine::NextFrame();
  }
  timeFrom = previousSeconds;
  timeTo = newSeconds;
  fill_ = Fill();
  // The hold begins together with the one-second fill, which leaves about half a second on the
  // full value.
  co_await engine::Seconds(kResetHoldSeconds);
  // A phase started during the hold has cleared the flag and now owns the gauge.
  if (animeReset) {
    if (RootWidget()) {
      engine::Ref<MyTween> out(&MyTween::Add(object(), kFadeSeconds).FadeOut());
      while (Running(out)) co_await engine::NextFrame();
    }
    object().SetActive(false);
  }
  animeReset = false;
}

engine::Task ActionTimerView::Fill() {
  const double start = engine::Time::time();
  for (;;) {
    co_await engine::NextFrame();
    const double fraction = (engine::Time::time() - start) / kFillSeconds;
    // The cap at 1 makes the last step show the target value: a fill from 5 to 15 shows 10 after
    // half a second and 15 at the end.
    const float f = static_cast<float>(std::min(fraction, 1.0));
    ShowValue(timeFrom + (timeTo - timeFrom) * f);
    if (fraction > 1) break;
  }
}

}  // namespace daifugo
