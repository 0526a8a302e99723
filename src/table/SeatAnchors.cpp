#include "table/SeatAnchors.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace daifugo::table {
namespace {

// Opponents at the sides have their hands above them, those at the top below them; the top
// ones keep below the banner's strip and the waiting room's top row of buttons.
constexpr std::array<SeatPlace, SeatAnchors::kAnchors> kAnchorPlaces = {{
    {-235, -250, 235, -160, 1.0f},  // 0: the user
    {245, 110, -70, 125, 0.4f},     // 1: right
    {60, 315, 0, -125, 0.4f},       // 2: top, right of centre
    {0, 315, 0, -125, 0.4f},        // 3: top
    {-60, 315, 0, -125, 0.4f},      // 4: top, left of centre
    {-245, 110, 70, 125, 0.4f},     // 5: left
}};

}  // namespace

const SeatPlace& SeatAnchors::Anchor(int index) {
  return kAnchorPlaces[static_cast<std::size_t>(std::clamp(index, 0, kAnchors - 1))];
}

std::vector<int> SeatAnchors::AnchorsUsed(int players) {
  switch (players) {
    case 2:
      return {0, 3};
    case 3:
      return {0, 1, 5};
    case 4:
      return {0, 1, 3, 5};
    default:
      return {0, 1, 2, 4, 5};
  }
}

SeatPlace SeatAnchors::AdjustPlayerViewPosition(SeatPlace inner, const SeatPlace& outer) {
  const float third = outer.x / 3.0f;
  if (std::fabs(third) > std::fabs(inner.x)) inner.x = third;
  return inner;
}

std::vector<SeatPlace> SeatAnchors::ForPlayers(int players) {
  std::array<SeatPlace, kAnchors> anchors = kAnchorPlaces;
  if (players == 5) {
    anchors[2] = AdjustPlayerViewPosition(anchors[2], anchors[1]);
    anchors[4] = AdjustPlayerViewPosition(anchors[4], anchors[5]);
  }
  std::vector<SeatPlace> places;
  for (int index : AnchorsUsed(players)) places.push_back(anchors[static_cast<std::size_t>(index)]);
  return places;
}

}  // namespace daifugo::table
