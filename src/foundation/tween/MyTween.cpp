/*
 * Runs a list of entries on one clock, time, which climbs to duration and, in a ping-pong, falls
 * back to 0. Add prepares the component and its pass, the chained calls append entries through
 * Tween, and the frame step then calls Step. Step counts down the delay, writes the entries at one
 * common fraction and leaves the end of the pass to EndOfPass. Handlers may restart or stop the
 * tween, so Step checks generation_ and enabled() after OnStart and OnUpdate.
 */
#include "foundation/tween/MyTween.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/ui/Widget.h"
#include "foundation/tween/MyTweenRunner.h"

namespace daifugo {
namespace {

Easing Or(Easing easing, const Easing& fallback) {
  return easing ? std::move(easing) : fallback;
}

// Runs an event emptied first, the way every event of a tween runs once.
void RunTaken(engine::Event<>& event) {
  // The event is cleared before the call, so a handler that restarts the tween and fills this
  // event anew does not lose the new handler.
  engine::Event<> taken = event;
  event.Clear();
  taken.Raise();
}

}  // namespace

MyTween& MyTween::Add(engine::Object& go, float duration, float delay, Loop loop) {
  MyTween* t = go.GetComponent<MyTween>();
  if (t) {
    t->Reset();
  } else {
    t = go.AddComponent<MyTween>();
  }
  // Awake may have registered the tween already; a second registration would step it twice a
  // frame.
  if (!t->registered_) {
    t->registered_ = true;
    MyTweenRunner::Register(*t);
  }
  t->duration = duration;
  t->time = 0;
  t->delay = delay;
  t->loop = loop;
  return *t;
}

MyTween& MyTween::Move(engine::Object& go, engine::Vec3 pos, float duration, float delay) {
  return Add(go, duration, delay, Loop::ONCE).Move(pos);
}

MyTween& MyTween::Rotate(engine::Object& go, engine::Vec3 rot, float duration, float delay) {
  return Add(go, duration, delay, Loop::ONCE).Rotate(rot);
}

MyTween& MyTween::Rotate(engine::Object& go, float angle, float time) {
  return Rotate(go, engine::Vec3{0, 0, angle}, time, 0);
}

void MyTween::Stop(engine::Object& go) {
  if (MyTween* t = go.GetComponent<MyTween>()) t->Stop();
}

void MyTween::Discard(engine::Object& go) {
  if (MyTween* t = go.GetComponent<MyTween>()) t->Reset();
}

void MyTween::Awake() {
  // A tween added directly, not through Add, still needs the frame step.
  if (!registered_) {
    registered_ = true;
    MyTweenRunner::Register(*this);
  }
}

void MyTween::Reset() {
  ++generation_;
  infos.clear();
  SetEnabled(false);
  delay = 0;
  loopDelay = 0;
  OnStart.Clear();
  OnUpdate.Clear();
  OnFinish.Clear();
  inverse = false;
}

MyTween& MyTween::Move(engine::Vec3 pos, Easing easing) {
  return Tween(std::make_unique<TweenInfoMove>(object(), pos, Or(std::move(easing), EaseExpoOut)));
}

MyTween& MyTween::Rotate(engine::Vec3 rot, Easing easing) {
  return Tween(
      std::make_unique<TweenInfoRotate>(object(), rot, Or(std::move(easing), EaseExpoOut)));
}

MyTween& MyTween::Rotate(float angle) {
  return Rotate(engine::Vec3{0, 0, angle});
}

MyTween& MyTween::Scale(engine::Vec3 scale, Easing easing) {
  return Tween(
      std::make_unique<TweenInfoScale>(object(), scale, Or(std::move(easing), EaseExpoOut)));
}

MyTween& MyTween::Fade(float alpha, Easing easing) {
  engine::ui::Widget* widget = object().GetComponent<engine::ui::Widget>();
  if (!widget) {
    engine::LogError("MyTween: no UI widget to fade on " + object().path());
    return *this;
  }
  return Tween(std::make_unique<TweenInfoAlpha>(*widget, alpha, Or(std::move(easing), EaseLiner)));
}

MyTween& MyTween::FadeValume(const std::shared_ptr<engine::AudioSource>& audioSource, float volume,
                             Easing easing) {
  if (!audioSource) {
    engine::LogError("MyTween: no audio source to fade on " + object().path());
    return *this;
  }
  return Tween(
      std::make_unique<TweenInfoVolume>(audioSource, volume, Or(std::move(easing), EaseLiner)));
}

MyTween& MyTween::Tween(std::unique_ptr<TweenInfo> info) {
  infos.push_back(std::move(info));
  SetEnabled(true);
  return *this;
}

void MyTween::ApplyAll(float v) {
  for (std::size_t i = 0; i < infos.size(); ++i) infos[i]->Update(v);
}

void MyTween::Step(float dt) {
  if (!enabled()) return;
  if (delay > 0) {
    delay -= dt;
    if (delay < 0) {
      // The overshoot counts towards the pass: with 0.1 s of delay left and a dt of 0.25, time
      // starts at 0.15. Entries are first written on the next step.
      time = -delay;
      delay = 0;
    }
    return;
  }
  const std::uint64_t generation = generation_;
  if (!OnStart.empty()) {
    RunTaken(OnStart);
    if (generation != generation_ || !enabled()) return;  // the callback restarted or stopped it
  }
  float v = 1.0f;
  if (duration <= 0) {
    // No length: the end values at once, and the pass is over.
    time = inverse ? 0 : duration;
  } else {
    // Clamped so that the last step lands exactly on the end: at time 0.4 of 0.5, a dt of 0.2
    // gives 0.5, hence v = 1.
    time = inverse ? std::max(time - dt, 0.0f) : std::min(time + dt, duration);
    v = time / duration;
  }
  ApplyAll(v);
  if (!OnUpdate.empty()) {
    OnUpdate.Raise();
    // After a restart the clock belongs to the new pass, which EndOfPass must not judge in this
    // step.
    if (generation != generation_ || !enabled()) return;
  }
  EndOfPass();
}

void MyTween::EndOfPass() {
  if (inverse) {
    if (time <= 0) {
      inverse = false;
      Finish();
    }
    return;
  }
  if (time < duration) return;
  switch (loop) {
    case Loop::PING_PONG:
      // One way back only: once time is down to 0, the inverse branch above finishes the tween.
      inverse = true;
      break;
    case Loop::LOOP:
      time = 0;
      delay = loopDelay;
      break;
    case Loop::ONCE:
      Finish();
      break;
  }
}

void MyTween::Finish() {
  // Finish keeps infos and time, so a further animation starts through Add, which drops the old
  // entries and rewinds the clock.
  engine::Event<> taken = OnFinish;
  SetEnabled(false);
  delay = 0;
  loopDelay = 0;
  OnStart.Clear();
  OnUpdate.Clear();
  OnFinish.Clear();
  taken.Raise();
}

void MyTween::Stop() {
  // Emptied before Finish, since the finish event may append new entries, which clearing
  // afterwards would drop.
  infos.clear();
  Finish();
}

void MyTween::Skip() {
  if (!enabled()) return;
  // A ping-pong, too, is left at its far end, not back at its start.
  ApplyAll(1.0f);
  Stop();
}

void MyTween::Clear() {
  // generation_ stays as it is; a Step in progress notices this call by enabled() instead.
  SetEnabled(false);
  delay = 0;
  loopDelay = 0;
  OnStart.Clear();
  OnUpdate.Clear();
  OnFinish.Clear();
}

}  // namespace daifugo
