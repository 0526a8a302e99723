/*
 * Walks the children with a cell counter and a line counter, at once or at the next Update when
 * repositionNow is set.
 */
#include "engine/ui/Grid.h"

#include "engine/Object.h"
#include "engine/ui/UiHost.h"

namespace engine::ui {

void Grid::Reposition() {
  int x = 0, y = 0;
  host::ForEachChild(host::OwnerOf(*this), [&](Object& child) {
    // A skipped child takes no cell.
    if (hideInactive && !host::ActiveSelf(child)) return;
    // With three per line and 200-unit cells, the sixth child has x = 2, y = 1 and goes to (400,
    // -200), or (200, -400) when vertical.
    Vec2f pos = arrangement == Arrangement::Horizontal ? Vec2f{x * cellWidth, -y * cellHeight}
                                                       : Vec2f{y * cellWidth, -x * cellHeight};
    host::SetLocalPosition2D(child, pos);
    if (++x >= maxPerLine && maxPerLine > 0) {
      x = 0;
      ++y;
    }
  });
  repositionNow = false;
}

void Grid::Update() {
  if (repositionNow) Reposition();
}

}  // namespace engine::ui
