// Where a widget's own point sits inside its rectangle.
#pragma once

#include "engine/render/Affine2.h"

namespace engine::ui {

enum class Pivot { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// The pivot as fractions of the size from the bottom-left corner (y up).
inline Vec2f PivotOffset(Pivot p) {
  switch (p) {
    case Pivot::TopLeft:
      return {0.0f, 1.0f};
    case Pivot::Top:
      return {0.5f, 1.0f};
    case Pivot::TopRight:
      return {1.0f, 1.0f};
    case Pivot::Left:
      return {0.0f, 0.5f};
    case Pivot::Center:
      return {0.5f, 0.5f};
    case Pivot::Right:
      return {1.0f, 0.5f};
    case Pivot::BottomLeft:
      return {0.0f, 0.0f};
    case Pivot::Bottom:
      return {0.5f, 0.0f};
    case Pivot::BottomRight:
      return {1.0f, 0.0f};
  }
  return {0.5f, 0.5f};
}

}  // namespace engine::ui
