// The table's phase stack and animation chain on the virtual clock: chained actions one per
// frame after what came before them, tweens and banners holding the table, stacked waits, the
// held-back pass, the removal of seat waits and the runaway engine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TableViewFixture.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "foundation/tween/MyTween.h"
#include "table/TableFrameLoop.h"

namespace daifugo::testing {
namespace {

using Phase = TableFrameLoop::Phase;

// Each hook answers from a plain member, so a test steers the loop by changing waitInput or
// bannerPlaying between frames, and the next step reads the new value.
class TableFrameLoopTest : public TableViewFixture {
 protected:
  TableFrameLoopTest() {
    // The engine hook reports ACTION on each call and does not ask for a wait by itself. A test
    // that lets the loop reach the engine sets onEngineStep to push a phase, unless it wants the
    // runaway exception.
    hooks.stepEngine = [this] {
      ++engineSteps;
      if (onEngineStep) onEngineStep();
      return DfGame::Phase::ACTION;
    };
    hooks.isWaitInput = [this] { return waitInput; };
    hooks.isBannerPlaying = [this] { return bannerPlaying; };
  }

  // One frame of the game, then the table's step.
  void Frame() {
    // The clock and the tweens move first, so the step judges the state of the same frame. The
    // counter goes up last, so an action started inside the step records the number of the frame
    // it runs in.
    app->RunFrame();
    loop.Step(hooks);
    ++frame;
  }
  std::string Stack() const {
    std::string text;
    for (Phase p : loop.stack()) {
      if (!text.empty()) text.push_back(',');
      text.append(TableFrameLoop::PhaseName(p));
    }
    return text;
  }
  // Each call makes its own object under the UI root, so a test can destroy one tween's target
  // without touching another.
  MyTween& Tween(float seconds) {
    engine::Object* o = engine::Object::Create("Tweened", uiRootObject);
    return MyTween::Move(*o, {10, 0, 0}, seconds);
  }

  TableFrameLoop loop;
  TableFrameLoop::Hooks hooks;
  std::function<void()> onEngineStep;
  int engineSteps = 0;
  bool waitInput = false;
  bool bannerPlaying = false;
  int frame = 0;
};

TEST_F(TableFrameLoopTest, ChainedActionsStartOnePerFrameAfterEverythingBeforeThemEnded) {
  loop.Clear(Phase::LOOP);
  // INIT on top ends the engine's run. Without it the loop would go on to the runaway limit once
  // ANIME is gone.
  onEngineStep = [this] { loop.Push(Phase::INIT); };  // the engine is not under test here
  std::vector<int> started;
  int finished = 0;
  loop.Enqueue([&] {
    started.push_back(frame);
    loop.animeTweens().emplace_back(&Tween(0.5f));  // 15 frames
  });
  loop.Enqueue([&] { started.push_back(frame); });
  loop.Enqueue([&] {
    started.push_back(frame);
    bannerPlaying = true;
  });
  loop.OnAnimeFinish([&] { ++finished; });
  loop.Push(Phase::ANIME);
  // The bound of 40 frames turns an action that does not start into a failed assertion instead of
  // an endless loop. The first tween takes 0.5 s, which is 15 frames of 1/30 s, and the other two
  // actions need about one frame each.
  for (int i = 0; i < 40 && started.size() < 3; ++i) Frame();
  ASSERT_EQ(started.size(), 3u);
  EXPECT_GE(started[1] - started[0], 15) << "the second waits for the first one's tween";
  EXPECT_EQ(started[2] - started[1], 1);
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(finished, 0) << "the banner still plays";
  EXPECT_EQ(Stack(), "LOOP,ANIME");
  // One step is enough once the banner is over: the finish callback runs and ANIME leaves the
  // stack in the same frame.
  bannerPlaying = false;
  Frame();
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(Stack(), "LOOP");
}

TEST_F(TableFrameLoopTest, ATweenWhoseObjectIsDestroyedNoLongerHoldsTheTable) {
  loop.Clear(Phase::INIT);
  // Ten seconds are about 300 frames, so within the three frames run here only the destruction can
  // release the table.
  MyTween& tween = Tween(10);
  loop.animeTweens().emplace_back(&tween);
  loop.Push(Phase::ANIME);
  Frame();
  Frame();
  EXPECT_EQ(Stack(), "INIT,ANIME");
  engine::Object::Destroy(&tween.object());
  Frame();
  EXPECT_EQ(Stack(), "INIT");
}

// No onEngineStep is set, so a step that removed the waits and went on to the engine would end in
// the runaway exception. The removal therefore takes up a whole step.
TEST_F(TableFrameLoopTest, OneQuietStepRemovesStackedAnimeWaitsUnlessTheFinishPushedAPhase) {
  loop.Clear(Phase::LOOP);
  loop.Push(Phase::ANIME);
  loop.Push(Phase::ANIME);
  Frame();
  EXPECT_EQ(Stack(), "LOOP");

  loop.Clear(Phase::LOOP);
  loop.Push(Phase::ANIME);
  loop.Push(Phase::ANIME);
  // The input must count as open before the finish callback pushes INPUT_ACTION. The pushed phase
  // also stops the removal, so one of the two ANIME entries stays beneath it.
  waitInput = true;
  loop.OnAnimeFinish([this] { loop.Push(Phase::INPUT_ACTION); });
  Frame();
  EXPECT_EQ(Stack(), "LOOP,ANIME,INPUT_ACTION");
  Frame();
  EXPECT_EQ(Stack(), "LOOP,ANIME,INPUT_ACTION") << "the input holds while it is open";
  waitInput = false;
  // Two frames let both the closed input and the ANIME wait left under it go.
  Frame();
  Frame();
  EXPECT_EQ(Stack(), "LOOP");
}

TEST_F(TableFrameLoopTest, AHeldBackPassHoldsTheTableForItsGameTimeOnly) {
  loop.Clear(Phase::LOOP);
  onEngineStep = [this] { loop.Push(Phase::INIT); };
  app->RunFrame();
  // The start is read in the same frame as the push, so both count the 0.4 s from one clock value.
  const double start = engine::Time::time();
  loop.PushWaitDelayPass(0.4);
  int heldFrames = 0;
  while (loop.Top() == Phase::WAIT_DELAY_PASS && heldFrames < 100) {
    app->RunFrame();
    const double now = engine::Time::time();
    loop.Step(hooks);
    if (loop.Top() == Phase::WAIT_DELAY_PASS) {
      EXPECT_LT(now - start, 0.4 + 1e-9);
      ++heldFrames;
    } else {
      EXPECT_GE(now - start, 0.4 - 1e-9);
    }
  }
  // The twelfth frame lands on 12/30 = 0.4 s, which leaves 11 held frames. The tolerance of one
  // covers rounding at that boundary.
  EXPECT_NEAR(heldFrames, 11, 1);  // 1/30 s frames: 0.033 .. 0.367 s
  EXPECT_EQ(Stack(), "LOOP");
}

TEST_F(TableFrameLoopTest, TheSeatWaitEndsWhenItsPredicateGivesUp) {
  loop.Clear(Phase::LOOP);
  bool empty = true;
  // The predicates capture the flag by reference, so clearing it later releases the wait without
  // another push.
  loop.PushWaitOtherPlayer([&] { return empty; });
  loop.PushWaitOtherPlayer([&] { return empty; });
  EXPECT_EQ(Stack(), "LOOP,WAIT_OTHER_PLAYER") << "pushed once while it is on top";
  Frame();
  EXPECT_EQ(Stack(), "LOOP,WAIT_OTHER_PLAYER");
  empty = false;
  onEngineStep = [this] { loop.Push(Phase::INIT); };
  Frame();
  EXPECT_EQ(Stack(), "LOOP");
}

TEST_F(TableFrameLoopTest, RemovePhaseDropsSeatWaitsAndRefusesAnyOtherTarget) {
  loop.Clear(Phase::LOOP);
  loop.Push(Phase::WAIT_OTHER_PLAYER);
  loop.Push(Phase::ANIME);
  loop.Push(Phase::WAIT_OTHER_PLAYER);
  loop.Push(Phase::INPUT_ACTION);
  // Both seat waits go, the one in the middle as well as the one further up, and the remaining
  // phases keep their order.
  loop.RemovePhase(Phase::WAIT_OTHER_PLAYER);
  EXPECT_EQ(Stack(), "LOOP,ANIME,INPUT_ACTION");
  try {
    loop.RemovePhase(Phase::ANIME);
    ADD_FAILURE() << "no exception";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "target=ANIME");
  }
  // The exception for a refused target comes after the stack was changed, so a caller that catches
  // it finds ANIME already gone.
  EXPECT_EQ(Stack(), "LOOP,INPUT_ACTION") << "rebuilt all the same";
}

TEST_F(TableFrameLoopTest, AnEngineThatNeverWaitsIsStoppedAfter1002StepsWithLoopKept) {
  loop.Clear(Phase::LOOP);
  try {
    // A single step makes the 1002 engine calls, because ACTION with LOOP still on top sends it
    // straight back to the engine.
    Frame();
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "main loop cnt=1002,phase=ACTION");
  }
  EXPECT_EQ(engineSteps, 1002);
  EXPECT_EQ(Stack(), "LOOP");
  // With FINISH above LOOP the next frame returns normally, although the engine hook would still
  // run away if it were stepped.
  loop.Finish();
  Frame();
  EXPECT_EQ(Stack(), "LOOP,FINISH");
}

}  // namespace
}  // namespace daifugo::testing
