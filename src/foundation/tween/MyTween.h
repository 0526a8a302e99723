// The game's tween component: once a frame, after every other callback of the frame, it moves,
// turns, scales or fades its object (or an audio source's volume) from where it was when the
// entry was appended towards a target over `duration`, with an easing, a start delay and a
// loop mode. At most one per object: MyTween::Add finds or adds it. The component is enabled
// exactly while the tween runs, so a caller waits for an animation by testing enabled().
//
// Animation chains start the next tween from OnFinish; Finish resets everything before it
// runs the callback, so the callback may start a new tween on the same object.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Vec3.h"
#include "foundation/tween/MyTweenEasing.h"
#include "foundation/tween/TweenInfo.h"
#include "foundation/tween/TweenInfoAlpha.h"
#include "foundation/tween/TweenInfoMove.h"
#include "foundation/tween/TweenInfoRotate.h"
#include "foundation/tween/TweenInfoScale.h"
#include "foundation/tween/TweenInfoV3.h"
#include "foundation/tween/TweenInfoVolume.h"

namespace engine {
class Object;
class AudioSource;
}  // namespace engine

namespace daifugo {

class MyTween : public engine::Component {
 public:
  enum class Loop { ONCE = 0, LOOP = 1, PING_PONG = 2 };

  using Easing = daifugo::Easing;
  using TweenInfo = daifugo::TweenInfo;
  using TweenInfoV3 = daifugo::TweenInfoV3;
  using TweenInfoMove = daifugo::TweenInfoMove;
  using TweenInfoRotate = daifugo::TweenInfoRotate;
  using TweenInfoScale = daifugo::TweenInfoScale;
  using TweenInfoAlpha = daifugo::TweenInfoAlpha;
  using TweenInfoVolume = daifugo::TweenInfoVolume;

  // The default easing of alpha and volume entries.
  static inline const Easing EaseLiner = EaseLinerValue;
  static inline const Easing EaseExpoIn = EaseExpoInValue;
  static inline const Easing EaseExpoOut = EaseExpoOutValue;
  static inline const Easing EaseBackIn = EaseBackInValue;
  static inline const Easing EaseBounceOut = EaseBounceOutValue;
  static inline const Easing EaseOutCirc = EaseOutCircValue;
  static inline const Easing EaseOutSine = EaseOutSineValue;

  // The object's tween, reset (entries, events, delays dropped; stopped until an entry is
  // appended) or newly added (running at once), with the given pass.
  static MyTween& Add(engine::Object& go, float duration, float delay = 0, Loop loop = Loop::ONCE);
  static MyTween& Move(engine::Object& go, engine::Vec3 pos, float duration, float delay = 0);
  static MyTween& Rotate(engine::Object& go, engine::Vec3 rot, float duration, float delay = 0);
  static MyTween& Rotate(engine::Object& go, float angle, float time);
  static void Stop(engine::Object& go);
  // Resets the object's tween, if it has one, without running its finish event.
  static void Discard(engine::Object& go);

  MyTween& Move(engine::Vec3 pos, Easing easing = nullptr);
  MyTween& Rotate(engine::Vec3 rot, Easing easing = nullptr);
  MyTween& Rotate(float angle);
  MyTween& Scale(engine::Vec3 scale, Easing easing = nullptr);
  // Alpha entries need a UI widget on the tween's object; without one the entry is refused
  // and an error logged.
  MyTween& Fade(float alpha, Easing easing = nullptr);
  MyTween& FadeIn(Easing easing = nullptr) { return Fade(1.0f, std::move(easing)); }
  MyTween& FadeOut(Easing easing = nullptr) { return Fade(0.0f, std::move(easing)); }
  MyTween& FadeValume(const std::shared_ptr<engine::AudioSource>& audioSource, float volume,
                      Easing easing = nullptr);
  // Appends any entry and starts the tween.
  MyTween& Tween(std::unique_ptr<TweenInfo> info);

  // Drops the entries, then Finish (the finish event runs).
  void Stop();
  // While running: every entry at the fraction 1, then Stop.
  void Skip();
  // Stops, clears the delays and events, runs the finish event taken before.
  void Finish();
  // Stops and clears the delays and events, keeping the entries.
  void Clear();

  // One step of dt seconds; the late frame step calls it for every running tween whose object
  // is active.
  void Step(float dt);

  float Duration() const { return duration; }
  void SetDuration(float d) { duration = d; }
  float Delay() const { return delay; }
  void SetDelay(float d) { delay = d; }
  void SetLoopDelay(float d) { loopDelay = d; }
  bool isRunning() const { return enabled() && !destroyed(); }
  std::size_t entryCount() const { return infos.size(); }

  engine::Event<> OnStart;
  engine::Event<> OnUpdate;
  engine::Event<> OnFinish;
  float duration = 0;
  float time = 0;
  float delay = 0;
  float loopDelay = 0;
  std::vector<std::unique_ptr<TweenInfo>> infos;
  Loop loop = Loop::ONCE;
  bool inverse = false;

 protected:
  void Awake() override;

 private:
  void Reset();
  void ApplyAll(float v);
  void EndOfPass();
  bool registered_ = false;
  std::uint64_t generation_ = 0;  // moves on at every reset, so a step notices a restart
};

}  // namespace daifugo
