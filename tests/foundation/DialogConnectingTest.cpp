// The connecting overlay's minimum visible time, its waits and closes, the spinner and the
// countdown window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/Task.h"
#include "foundation/ui/DialogAnime.h"
#include "foundation/ui/DialogConnecting.h"
#include "foundation/ui/DialogWaitTime.h"
#include "foundation/ui/Indicator.h"
#include "foundation/ui/TemplateCache.h"

namespace daifugo::testing {
namespace {

// Holds an overlay from the template cache that has not been opened yet. Times are compared in
// game time, where three frames make 0.1 s.
class DialogConnectingTest : public UiFixture {
 protected:
  DialogConnectingTest() {
    cache = controller->AddComponent<TemplateCache>();
    connecting = cache->Get<DialogConnecting>();
    Frames(3);  // the clock away from zero
  }
  // Frames until the task ends; the game time then.
  double TimeWhenDone(const engine::Task& task) {
    // The result is the time of the first frame that finds the task done. A task that is done
    // already costs no frame.
    FramesUntil([&] { return task.isDone(); });
    return Now();
  }
  TemplateCache* cache;
  DialogConnecting* connecting;
};

// Wait is called 0.1 s after Open, yet it ends 0.7 s after Open. The minimum is thus counted from
// the opening and not from the call to Wait, so a late answer does not lengthen it.
TEST_F(DialogConnectingTest, WaitLastsUntilThreeTenthsAfterTheOpenAnimationIsOver) {
  const double t = Now();
  connecting->Open(false);
  Frames(3);  // the answer comes 0.1 s later
  engine::Task wait = connecting->Wait();
  EXPECT_TRUE(wait.isRunning());
  EXPECT_NEAR(TimeWhenDone(wait), t + 0.7, 1e-6);
}

// Ninety frames are 3 s, well past the 0.7 s minimum, so the returned task is done without another
// frame. An overlay that was never opened has nothing to wait for and behaves the same.
TEST_F(DialogConnectingTest, WaitAfterTheMinimumEndsWithinTheCall) {
  connecting->Open(false);
  Frames(90);
  EXPECT_TRUE(connecting->Wait().isDone());
  DialogConnecting* never = CreateTemplate::Create<DialogConnecting>("DialogConnecting");
  EXPECT_TRUE(never->Wait().isDone()) << "an overlay never opened";
}

// Skipping the animation changes only what is seen. The end of the minimum time, held in
// acitiveTime, is the same 0.7 s as for an animated opening.
TEST_F(DialogConnectingTest, SkippedOpenShowsAtOnceButStillWaitsTheFullTime) {
  const double t = Now();
  connecting->Open(true);
  EXPECT_TRUE(connecting->daialogAnime->opened());
  EXPECT_NEAR(connecting->acitiveTime, t + 0.7, 1e-6);
  EXPECT_NEAR(TimeWhenDone(connecting->Wait()), t + 0.7, 1e-6);
}

TEST_F(DialogConnectingTest, OpenTaskEndsOnceTheOverlayIsFullyShown) {
  const double t = Now();
  engine::Task open = connecting->OpenTask();
  EXPECT_NEAR(TimeWhenDone(open), t + 0.3, 1e-6);
  EXPECT_TRUE(connecting->daialogAnime->opened());
}

// Covers three closes: on a closed overlay and with the animation skipped, the callback runs
// inside the call; with the animation it runs three frames later.
TEST_F(DialogConnectingTest, ClosesRunTheirCallback) {
  int calls = 0;
  connecting->Close([&] { ++calls; }, false);
  EXPECT_EQ(calls, 1) << "a closed overlay runs the callback within the call";
  connecting->Open(true);
  connecting->Close([&] { ++calls; }, true);
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(connecting->object().activeSelf());
  connecting->Open(true);
  connecting->Close([&] { ++calls; }, false);
  EXPECT_EQ(calls, 2);
  Frames(3);
  EXPECT_EQ(calls, 3);
}

// The overlay goes inactive in the third frame, but the task needs one more frame to notice and
// end.
TEST_F(DialogConnectingTest, CloseTaskEndsWhenTheOverlayIsGone) {
  connecting->Open(true);
  engine::Task close = connecting->CloseTask(nullptr, false);
  EXPECT_TRUE(close.isRunning());
  Frames(3);
  EXPECT_FALSE(connecting->object().activeSelf());
  Frames(1);
  EXPECT_TRUE(close.isDone());
}

// The overlay is reopened one frame into a close of three. The twenty frames that follow would
// expose a leftover close, which would hide the overlay or run the callback.
TEST_F(DialogConnectingTest, AnimatedOpenDuringTheCloseCancelsItsCallback) {
  int calls = 0;
  connecting->Open(true);
  connecting->Close([&] { ++calls; }, false);
  Frames(1);
  connecting->Open(false);
  Frames(20);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(connecting->object().activeSelf());
}

// The task waits for the overlay to be gone, not for the close that it started. After the
// reopening it keeps running until a later, unrelated Close hides the overlay.
TEST_F(DialogConnectingTest, CloseTaskOutlastsACancelledCloseUntilTheNextOne) {
  connecting->Open(true);
  engine::Task close = connecting->CloseTask(nullptr, false);
  Frames(1);
  connecting->Open(false);
  Frames(20);
  EXPECT_TRUE(close.isRunning());
  connecting->Close(nullptr, true);
  Frames(1);
  EXPECT_TRUE(close.isDone());
}

TEST_F(DialogConnectingTest, IndicatorTurnsOncePerSecondAndPulsesOverTwo) {
  engine::Object* spinner = engine::Object::Create("Spinner", uiRootObject);
  auto* light = spinner->AddComponent<engine::ui::Sprite>();
  auto* indicator = spinner->AddComponent<Indicator>();
  indicator->lightSp = light;
  Frames(1);  // Start takes the transform
  // The frame above has already moved both counters, so they are cleared to make the sums below
  // exact.
  indicator->time = 0;
  indicator->timeAlpha = 0;
  indicator->Advance(0.25f);
  // A quarter of a second is a quarter turn, 360 * 0.25 = 90 degrees, in the negative direction.
  EXPECT_NEAR(spinner->localEulerAngles().z, -90, 1e-3);
  EXPECT_NEAR(light->alpha(), 0.25f, 1e-6);
  indicator->Advance(1.0f);
  // The pulse stands at 1.25 s here, so the alpha is 2 - 1.25 = 0.75, while the turning time has
  // wrapped to 0.25.
  EXPECT_NEAR(light->alpha(), 0.75f, 1e-5) << "dimming back after the first second";
  EXPECT_NEAR(indicator->time, 0.25f, 1e-5);
}

TEST_F(DialogConnectingTest, WaitTimeCountsDownThenClosesOneSecondAfterTheTarget) {
  auto* wait = cache->Get<DialogWaitTime>();
  // The label rounds up, so 2.5 s left reads "3", and "0" appears only once the target is reached.
  const double target = Now() + 2.5;
  wait->Open(target);
  std::vector<std::string> shown;
  while (wait->object().activeSelf() && shown.size() < 200) {
    const std::string text = wait->timeLabel->text();
    // Only changes are kept, so a text that stands for many frames is listed once.
    if (shown.empty() || shown.back() != text) shown.push_back(text);
    Frames(1);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "0"}));
  EXPECT_GE(Now(), target + 1.0 - 1e-6);
  EXPECT_LT(Now(), target + 1.1);
  EXPECT_FALSE(wait->isCancel());
  // The overlay can be used again after it has run out. OnCancel hides it at once and sets
  // isCancel, which running out leaves false.
  wait->Open(Now() + 5);
  wait->OnCancel();
  EXPECT_TRUE(wait->isCancel());
  EXPECT_FALSE(wait->object().activeSelf());
}

}  // namespace
}  // namespace daifugo::testing
