// Where the seat panels stand: six anchors around the table, 0 the user position at the bottom
// left, 1 to 5 from the right side over the top to the left side. A player count uses some of
// them; with five players the two upper anchors are first pushed outwards so their panels
// keep clear of each other.
#pragma once

#include <vector>

namespace daifugo::table {

struct SeatPlace {
  float x, y;       // the panel
  float hx, hy;     // its hand, in the panel's space
  float handScale;  // opponents' hands are small
};

class SeatAnchors {
 public:
  SeatAnchors() = delete;
  static constexpr int kAnchors = 6;

  // The places of the panels of a match of `players` (2 to 5) in screen order: the user's
  // first, then the others in turn order from the user's right.
  static std::vector<SeatPlace> ForPlayers(int players);
  // The anchor indices used by a player count.
  static std::vector<int> AnchorsUsed(int players);
  // Moves the inner anchor outwards: when a third of the outer anchor's horizontal position
  // lies farther from the centre than the inner one's, the inner anchor takes that horizontal
  // position; its vertical position stays.
  static SeatPlace AdjustPlayerViewPosition(SeatPlace inner, const SeatPlace& outer);
  // The six anchors as laid out in the scene, before any adjustment.
  static const SeatPlace& Anchor(int index);
};

}  // namespace daifugo::table
