/*
 * Checks seat placement in two steps. The first test feeds pairs of places straight into the rule
 * that moves an inner seat sideways, and looks at the position it gives back. The second runs the
 * whole placement for two to five players and finds the same rule at work in the two upper seats
 * of five, while the side seats stay on their anchors.
 */
#include <gtest/gtest.h>

#include <vector>

#include "table/SeatAnchors.h"

namespace daifugo::table {
namespace {

TEST(SeatAnchorsTest, AnInnerAnchorMovesOutToAThirdOfTheOuterOnesDistance) {
  struct Case {
    const char* name;
    float innerX, outerX, expectedX;
  };
  // A third of 240 is 80, so 60 moves out to 80 while 150 stays. The left side mirrors this, and
  // an x of 0 takes the side of the outer seat.
  const Case cases[] = {
      {"closer to the centre: moved out", 60, 240, 80},
      {"left side, closer: moved out", -60, -240, -80},
      {"farther out already: kept", 150, 240, 150},
      {"exactly a third: kept", 80, 240, 80},
      {"at the centre: moved out", 0, 240, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SeatPlace inner{c.innerX, 420, 0, -125, 0.4f};
    const SeatPlace outer{c.outerX, 110, -70, 125, 0.4f};
    const SeatPlace moved = SeatAnchors::AdjustPlayerViewPosition(inner, outer);
    EXPECT_FLOAT_EQ(moved.x, c.expectedX);
    EXPECT_FLOAT_EQ(moved.y, 420);  // the vertical position stays
    EXPECT_FLOAT_EQ(moved.hy, -125);
  }
}

TEST(SeatAnchorsTest, EachPlayerCountUsesItsAnchorsAndOnlyFivePushTheUpperOnesOut) {
  const std::vector<std::vector<int>> used = {{0, 3}, {0, 1, 5}, {0, 1, 3, 5}, {0, 1, 2, 4, 5}};
  for (int players = 2; players <= 5; ++players) {
    SCOPED_TRACE(players);
    // The table starts at two players, so 2 reads entry 0 and 5 reads entry 3.
    EXPECT_EQ(SeatAnchors::AnchorsUsed(players), used[static_cast<std::size_t>(players - 2)]);
    const std::vector<SeatPlace> places = SeatAnchors::ForPlayers(players);
    ASSERT_EQ(places.size(), static_cast<std::size_t>(players));
    EXPECT_FLOAT_EQ(places[0].x, SeatAnchors::Anchor(0).x);
    EXPECT_FLOAT_EQ(places[0].handScale, 1.0f);  // the user's own hand is full size
  }
  const std::vector<SeatPlace> five = SeatAnchors::ForPlayers(5);
  // Places follow the order of the used anchors {0, 1, 2, 4, 5}, so index 2 is anchor 2 and index
  // 3 is anchor 4.
  EXPECT_FLOAT_EQ(five[2].x, SeatAnchors::Anchor(1).x / 3);
  EXPECT_FLOAT_EQ(five[3].x, SeatAnchors::Anchor(5).x / 3);
  EXPECT_FLOAT_EQ(five[2].y, SeatAnchors::Anchor(2).y);
  // The sides keep their anchors.
  EXPECT_FLOAT_EQ(five[1].x, SeatAnchors::Anchor(1).x);
  EXPECT_FLOAT_EQ(five[4].x, SeatAnchors::Anchor(5).x);
}

}  // namespace
}  // namespace daifugo::table
