// The tween engine on the virtual clock: easing values, delays, loop modes, the events and
// the reset rules of Add, Stop, Skip and Finish.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "UiFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/ui/Sprite.h"
#include "foundation/tween/MyTween.h"

namespace daifugo::testing {
namespace {

using engine::Object;
using engine::Vec3;

class MyTweenTest : public UiFixture {
 protected:
  // The object that the tests animate, made anew for each test with no tween on it yet.
  Object* go = Object::Create("Go");
};

TEST(MyTweenEasingTest, ValuesAtTheEdgesAndInside) {
  struct Case {
    const char* name;
    const MyTween::Easing& easing;
    float v, expected;
  };
  // Each case eases from 0 to 10. The exponential curves miss one end by 1/1024: expo out stops at
  // about 9.99 and expo in starts at about 0.01. Back in goes below the start, to about -0.88 at
  // the middle.
  const Case cases[] = {
      {"liner mid", MyTween::EaseLiner, 0.5f, 5.0f},
      {"liner clamps above", MyTween::EaseLiner, 1.5f, 10.0f},
      {"liner clamps below", MyTween::EaseLiner, -1.0f, 0.0f},
      {"expo out ends short", MyTween::EaseExpoOut, 1.0f, 10.0f * (1 - 1.0f / 1024)},
      {"expo out at 0.25", MyTween::EaseExpoOut, 0.25f, 8.232233f},
      {"expo in starts above", MyTween::EaseExpoIn, 0.0f, 10.0f / 1024},
      {"expo in end", MyTween::EaseExpoIn, 1.0f, 10.0f},
      {"back in dips", MyTween::EaseBackIn, 0.5f, 10 * 0.25f * (2.70158f * 0.5f - 1.70158f)},
      {"back in end", MyTween::EaseBackIn, 1.0f, 10.0f},
      {"bounce first arc", MyTween::EaseBounceOut, 0.2f, 10 * 7.5625f * 0.04f},
      {"bounce end", MyTween::EaseBounceOut, 1.0f, 10.0f},
      {"circ mid", MyTween::EaseOutCirc, 0.5f, 10 * std::sqrt(0.75f)},
      {"sine mid", MyTween::EaseOutSine, 0.5f, 10 * std::sin(0.25f * 3.14159265f)},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.easing(0, 10, c.v), c.expected, 1e-4) << c.name;
}

TEST_F(MyTweenTest, MoveWithDefaultEasingInQuarterSecondFrames) {
  app->SetTargetFrameRate(4);
  int finished = 0;
  MyTween::Move(*go, {10, 0, 0}, 1.0f).OnFinish += [&] { ++finished; };
  // A frame is a quarter of the duration, and the default easing is expo out, 10 * (1 - 2^(-10v)):
  // v = 0.25 gives 8.232 and v = 1 gives 9.99023. The tween finishes there without reaching
  // exactly 10.
  const float expected[] = {8.232f, 9.6875f, 9.9448f, 9.99023f};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(finished, 0);
    Frames(1);
    EXPECT_NEAR(go->localPosition().x, expected[i], 1e-3) << "frame " << i + 1;
  }
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(go->GetComponent<MyTween>()->enabled());
}

TEST_F(MyTweenTest, DelayOvershootStartsThePass) {
  app->SetTargetFrameRate(5);
  int started = 0;
  MyTween& t = MyTween::Add(*go, 1.0f, 0.3f).Move({10, 0, 0}, MyTween::EaseLiner);
  t.OnStart += [&] { ++started; };
  // Two frames of 0.2 s pass the 0.3 s delay by 0.1 s. That rest is kept in time, but neither
  // OnStart nor the first movement comes before the next frame, which then stands at 0.3 and x =
  // 3.
  Frames(2);
  EXPECT_EQ(go->localPosition().x, 0);
  EXPECT_EQ(started, 0);
  EXPECT_NEAR(t.time, 0.1f, 1e-5);
  Frames(1);
  EXPECT_EQ(started, 1);
  EXPECT_NEAR(t.time, 0.3f, 1e-5);
  EXPECT_NEAR(go->localPosition().x, 3.0f, 1e-4);
}

TEST_F(MyTweenTest, AddReplacesARunningTweenWithoutItsFinish) {
  int oldFinish = 0;
  MyTween::Move(*go, {10, 0, 0}, 1.0f).OnFinish += [&] { ++oldFinish; };
  Frames(2);
  // Add reuses the component already on the object: its entries and callbacks are dropped, and the
  // old OnFinish never runs.
  MyTween& t = MyTween::Add(*go, 0.5f);
  EXPECT_FALSE(t.enabled()) << "a reset tween waits for an entry";
  EXPECT_EQ(t.entryCount(), 0u);
  t.Scale({2, 2, 2});
  // Well past the 0.5 s of the new tween, so a surviving old callback would have had time to fire.
  Frames(30);
  EXPECT_EQ(oldFinish, 0);
  EXPECT_GT(go->localScale().x, 1.99f);
}

TEST_F(MyTweenTest, NewTweenWithoutEntriesRunsOutItsDuration) {
  int finished = 0;
  // A tween on an object that had none runs even without entries, so it can serve as a plain
  // timer; 0.1 s is three frames. A reused one is instead off until an entry is added.
  MyTween::Add(*go, 0.1f).OnFinish += [&] { ++finished; };
  EXPECT_EQ(FramesUntil([&] { return finished == 1; }), 3);
}

TEST_F(MyTweenTest, StopRunsFinishAndSkipPutsTargetsAtTheirEnd) {
  int finished = 0;
  MyTween::Move(*go, {10, 0, 0}, 1.0f).OnFinish += [&] { ++finished; };
  Frames(2);
  const float x = go->localPosition().x;
  // Stop calls OnFinish at once but leaves the target where the last frame put it.
  MyTween::Stop(*go);
  EXPECT_EQ(finished, 1);
  Frames(2);
  EXPECT_EQ(go->localPosition().x, x) << "a stopped tween stays where it was";

  MyTween::Move(*go, {20, 0, 0}, 1.0f).OnFinish += [&] { ++finished; };
  Frames(1);
  go->GetComponent<MyTween>()->Skip();
  EXPECT_EQ(finished, 2);
  // Skip applies the easing at its end, so the default curve leaves the last 1/1024 of the way
  // from x to 20 uncovered.
  EXPECT_FLOAT_EQ(go->localPosition().x, x + (20 - x) * (1 - 1.0f / 1024));
  go->GetComponent<MyTween>()->Skip();  // not running: nothing
  EXPECT_EQ(finished, 2);
}

TEST_F(MyTweenTest, FinishCallbackMayStartTheNextTweenOnTheSameObject) {
  std::vector<int> order;
  MyTween::Add(*go, 0.1f).Move({10, 0, 0}, MyTween::EaseLiner).OnFinish += [&] {
    order.push_back(1);
    // Runs inside the first tween's finish and resets that same component. The finishing code must
    // not switch it off or step it afterwards, or the second move would be lost.
    MyTween::Add(*go, 0.1f).Move({10, 10, 0}, MyTween::EaseLiner).OnFinish +=
        [&] { order.push_back(2); };
  };
  Frames(3);
  EXPECT_EQ(order, std::vector<int>{1});
  MyTween* t = go->GetComponent<MyTween>();
  EXPECT_TRUE(t->enabled());
  EXPECT_EQ(t->time, 0) << "the new tween takes its first step next frame";
  Frames(3);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_FLOAT_EQ(go->localPosition().y, 10);
}

TEST_F(MyTweenTest, StopWithACallbackThatStartsANewTween) {
  int second = 0;
  // As with a natural end, the callback restarts the component in the middle of Stop, so Stop must
  // leave it enabled on return.
  MyTween::Move(*go, {10, 0, 0}, 1.0f).OnFinish += [&] {
    MyTween::Move(*go, {0, 0, 0}, 0.1f).OnFinish += [&] { ++second; };
  };
  Frames(1);
  MyTween::Stop(*go);
  EXPECT_TRUE(go->GetComponent<MyTween>()->enabled());
  Frames(4);
  EXPECT_EQ(second, 1);
}

TEST_F(MyTweenTest, LoopShowsTheEndThenRestartsWithoutFinishing) {
  app->SetTargetFrameRate(4);
  int finished = 0, started = 0;
  MyTween& t = MyTween::Add(*go, 0.5f, 0, MyTween::Loop::LOOP).Move({10, 0, 0}, MyTween::EaseLiner);
  t.OnFinish += [&] { ++finished; };
  t.OnStart += [&] { ++started; };
  // Half a second is two frames here, so the second one shows the end value before the loop goes
  // back.
  Frames(2);
  EXPECT_FLOAT_EQ(go->localPosition().x, 10);
  Frames(1);
  EXPECT_FLOAT_EQ(go->localPosition().x, 5) << "the next pass from time 0";
  Frames(20);
  EXPECT_EQ(finished, 0);
  // OnStart belongs to the whole tween, not to each pass, and a loop never reaches OnFinish by
  // itself.
  EXPECT_EQ(started, 1);
  EXPECT_TRUE(t.enabled());
}

TEST_F(MyTweenTest, LoopDelayWaitsBeforeEachRepetition) {
  app->SetTargetFrameRate(4);
  MyTween& t = MyTween::Add(*go, 0.5f, 0, MyTween::Loop::LOOP).Move({10, 0, 0}, MyTween::EaseLiner);
  t.SetLoopDelay(0.5f);
  // Two frames play the pass, two wait at 10 for the 0.5 s loop delay, and the fifth is halfway
  // through the second pass.
  Frames(2);
  EXPECT_FLOAT_EQ(go->localPosition().x, 10);
  Frames(2);  // waiting out the loop delay; the start values stay from the first append
  EXPECT_FLOAT_EQ(go->localPosition().x, 10);
  Frames(1);
  EXPECT_FLOAT_EQ(go->localPosition().x, 5);
}

TEST_F(MyTweenTest, PingPongPlaysForwardThenBackThenFinishes) {
  app->SetTargetFrameRate(4);
  int finished = 0;
  MyTween& t =
      MyTween::Add(*go, 0.5f, 0, MyTween::Loop::PING_PONG).Move({10, 0, 0}, MyTween::EaseLiner);
  t.OnFinish += [&] { ++finished; };
  std::vector<float> xs;
  for (int i = 0; i < 5; ++i) {
    Frames(1);
    xs.push_back(go->localPosition().x);
  }
  // Two frames out and two back, then it rests at the start value; one round trip is the whole
  // tween, with a single finish.
  EXPECT_EQ(xs, (std::vector<float>{5, 10, 5, 0, 0}));
  EXPECT_EQ(finished, 1);
}

TEST_F(MyTweenTest, ZeroAndNegativeDurationsApplyTheEndAtOnce) {
  for (float duration : {0.0f, -1.0f}) {
    // Back to the origin for each duration, or the second round would pass on the first one's
    // result.
    go->SetLocalPosition({});
    int finished = 0;
    MyTween::Add(*go, duration).Move({4, 0, 0}, MyTween::EaseLiner).OnFinish += [&] { ++finished; };
    Frames(1);
    EXPECT_FLOAT_EQ(go->localPosition().x, 4) << duration;
    EXPECT_EQ(finished, 1) << duration;
    // Progress is time over duration, so a zero duration must not leave a NaN in time.
    EXPECT_FALSE(std::isnan(go->GetComponent<MyTween>()->time));
  }
}

TEST_F(MyTweenTest, AlphaFadeIsLinearAndExactAtTheEnd) {
  auto* sprite = go->AddComponent<engine::ui::Sprite>();
  sprite->SetAlpha(0.4f);
  MyTween::Add(*go, 0.2f).Fade(1.0f);
  Frames(3);
  // 0.4 to 1.0 over six frames: half of the 0.6 is 0.3, so 0.7. The linear curve ends on exactly
  // 1.0, unlike the default one for moves.
  EXPECT_NEAR(sprite->alpha(), 0.7f, 1e-5);
  Frames(3);
  EXPECT_EQ(sprite->alpha(), 1.0f);
}

TEST_F(MyTweenTest, AlphaEntryWithoutAWidgetIsRefusedWithOneError) {
  MyTween& t = MyTween::Add(*go, 0.2f);
  // The entry is turned down when it is added, so the error comes once and not again on each
  // frame.
  t.FadeOut();
  EXPECT_EQ(t.entryCount(), 0u);
  EXPECT_EQ(log.Count(engine::LogType::Error), 1);
  Frames(10);
  EXPECT_EQ(log.Count(engine::LogType::Error), 1);
  EXPECT_EQ(log.Count(engine::LogType::Exception), 0);
}

TEST_F(MyTweenTest, VolumeFadeFollowsItsSourceAndSkipsOneThatIsGone) {
  engine::RecordingAudioBackend backend;
  // Declared after the backend it points to, so the source is destroyed first.
  auto source = std::make_shared<engine::AudioSource>(&backend);
  source->SetVolume(1.0f);
  MyTween::Add(*go, 0.2f).FadeValume(source, 0.0f);
  Frames(3);
  EXPECT_NEAR(source->volume(), 0.5f, 1e-5);
  // Drops the test's handle halfway through the fade; the remaining frames must pass without an
  // exception.
  source.reset();
  Frames(5);
  EXPECT_EQ(log.Count(engine::LogType::Exception), 0);
}

TEST_F(MyTweenTest, PausesWhileInactiveAndVanishesWithItsObject) {
  Object* parent = Object::Create("Parent");
  go->SetParent(parent);
  int finished = 0;
  MyTween::Add(*go, 0.2f).Move({10, 0, 0}, MyTween::EaseLiner).OnFinish += [&] { ++finished; };
  Frames(3);
  // An inactive parent stops the clock of the tween. The ten frames do not count, and three frames
  // before plus three after make up the 0.2 s.
  parent->SetActive(false);
  const float x = go->localPosition().x;
  Frames(10);
  EXPECT_EQ(go->localPosition().x, x);
  parent->SetActive(true);
  Frames(3);
  EXPECT_EQ(finished, 1);

  MyTween::Add(*go, 0.2f).Move({0, 0, 0}).OnFinish += [&] { ++finished; };
  Frames(1);
  // Destroying the object ends the tween without OnFinish, so the count stays at 1.
  Object::Destroy(go);
  Frames(10);
  EXPECT_EQ(finished, 1);
}

TEST_F(MyTweenTest, ATweenAddedInUpdateStepsInTheSameFrame) {
  struct Starter : engine::Component {
    void Update() override {
      // Added on the first Update only; adding it on each frame would restart the move again and
      // again.
      if (!done) MyTween::Add(object(), 1.0f).Move({10, 0, 0}, MyTween::EaseLiner);
      done = true;
    }
    bool done = false;
  };
  go->AddComponent<Starter>();
  Frames(1);  // Start runs, then Update adds the tween, then the late step moves it
  EXPECT_NEAR(go->localPosition().x, 10.0f / 30, 1e-4);
}

TEST_F(MyTweenTest, BlinkStyleAppendToAFinishedTweenAppliesAtTheEnd) {
  auto* sprite = go->AddComponent<engine::ui::Sprite>();
  sprite->SetAlpha(0);
  MyTween& t = MyTween::Add(*go, 0.1f).Fade(1.0f);
  // FadeOut adds an entry to a tween whose time is already at its end. That switches it on again,
  // and the next frame applies the end value, alpha 0, with no fade, then switches it off.
  t.OnFinish += [&] { t.FadeOut(); };
  Frames(3);
  EXPECT_EQ(sprite->alpha(), 1.0f);
  EXPECT_TRUE(t.enabled());
  Frames(1);
  EXPECT_EQ(sprite->alpha(), 0.0f);
  EXPECT_FALSE(t.enabled());
}

}  // namespace
}  // namespace daifugo::testing
