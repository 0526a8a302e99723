/*
 * Feeds pointer events to a PointerCoalescer and checks the reports it hands over once per frame.
 * Down, Move and Up arrive in y-down window coordinates, and TakeReports empties the queue with y
 * counted upward from the screen height, so the height is set before the events. Moves of one
 * finger merge into a single report whose delta runs from the finger's last reported position. The
 * last test covers per-frame key edges in KeyboardState.
 */
#include <gtest/gtest.h>

#include "engine/input/KeyboardState.h"
#include "engine/input/PointerCoalescer.h"

namespace engine {
namespace {

TEST(InputPointerCoalescer, MotionsOfAFrameBecomeOneReportWithTheWholeDelta) {
  PointerCoalescer p;
  p.SetScreenHeight(100);
  p.Down(0, 10, 90);  // y down 90 -> y up 10
  auto first = p.TakeReports();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0], (FingerReport{FingerPhase::Down, 0, {10, 10}, {0, 0}}));
  p.Move(0, 12, 88);
  p.Move(0, 15, 80);
  p.Move(0, 16, 70);
  auto moves = p.TakeReports();
  ASSERT_EQ(moves.size(), 1u);
  // The finger went from (10, 10) to (16, 100 - 70 = 30), so the three moves add up to (6, 20).
  EXPECT_EQ(moves[0], (FingerReport{FingerPhase::Moved, 0, {16, 30}, {6, 20}}));
  p.Move(0, 16, 60);
  auto next = p.TakeReports();
  ASSERT_EQ(next.size(), 1u);
  EXPECT_EQ(next[0].delta, (Vec2f{0, 10}));  // since the previous frame's report
}

TEST(InputPointerCoalescer, DownMoveUpInOneFrameKeepOrder) {
  PointerCoalescer p;
  p.SetScreenHeight(100);
  p.Down(0, 0, 100);
  p.Move(0, 5, 100);
  p.Move(0, 9, 100);
  p.Up(0, 10, 100);
  auto r = p.TakeReports();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].phase, FingerPhase::Down);
  EXPECT_EQ(r[1].phase, FingerPhase::Moved);
  // Up's own last step from 9 to 10 is folded into the move, which leaves Up with a zero delta.
  EXPECT_EQ(r[1].delta, (Vec2f{10, 0}));
  EXPECT_EQ(r[2], (FingerReport{FingerPhase::Up, 0, {10, 0}, {0, 0}}));
  EXPECT_EQ(p.touchCount(), 0);
}

TEST(InputPointerCoalescer, MovesWithoutAHeldFingerAndStillMovesAreDropped) {
  PointerCoalescer p;
  p.SetScreenHeight(100);
  p.Move(0, 5, 5);
  p.Up(0, 5, 5);
  EXPECT_TRUE(p.TakeReports().empty());
  p.Down(1, 5, 5);
  p.TakeReports();
  p.Move(1, 5, 5);
  EXPECT_TRUE(p.TakeReports().empty());
}

TEST(InputPointerCoalescer, FingersAreKeptApartAndCancelLiftsAll) {
  PointerCoalescer p;
  p.SetScreenHeight(100);
  p.Down(0, 0, 0);
  p.Down(1, 50, 0);
  EXPECT_EQ(p.touchCount(), 2);
  p.Move(0, 1, 0);
  p.Move(1, 52, 0);
  p.Move(0, 2, 0);
  auto r = p.TakeReports();
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[2].delta, (Vec2f{2, 0}));
  // Finger 1's move came between finger 0's two, yet each finger still gets one merged report.
  EXPECT_EQ(r[3].delta, (Vec2f{2, 0}));
  p.Cancel();
  EXPECT_EQ(p.TakeReports().size(), 2u);
  EXPECT_EQ(p.touchCount(), 0);
}

TEST(InputKeyboardState, DownUpAndHeldPerFrame) {
  KeyboardState k;
  k.BeginFrame();
  k.KeyDown(keys::Escape);
  k.KeyDown(keys::Escape);  // repeat
  EXPECT_TRUE(k.GetKeyDown(keys::Back));
  EXPECT_TRUE(k.GetKey(keys::Escape));
  EXPECT_TRUE(k.anyKey());
  k.BeginFrame();
  EXPECT_FALSE(k.GetKeyDown(keys::Escape));
  EXPECT_TRUE(k.GetKey(keys::Escape));
  k.KeyUp(keys::Escape);
  EXPECT_TRUE(k.GetKeyUp(keys::Escape));
  EXPECT_FALSE(k.anyKey());
}

}  // namespace
}  // namespace engine
