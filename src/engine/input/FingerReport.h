// One finger report as the table's touch handling receives it. Screen pixels with the
// origin at the bottom-left and y up; `delta` is the movement since the previous report of
// that finger.
#pragma once

#include "engine/render/Affine2.h"

namespace engine {

enum class FingerPhase { Down, Moved, Up };

struct FingerReport {
  FingerPhase phase = FingerPhase::Down;
  int fingerId = 0;
  Vec2f position;
  Vec2f delta;
  bool operator==(const FingerReport&) const = default;
};

}  // namespace engine
