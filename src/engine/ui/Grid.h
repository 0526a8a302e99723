// Lays out the object's active children in cells, row by row (or column by column), in
// child order: cell (i, j) is at (i × cellWidth, −j × cellHeight).
#pragma once

#include "engine/Component.h"

namespace engine::ui {

class Grid : public Component {
 public:
  enum class Arrangement { Horizontal, Vertical };
  Arrangement arrangement = Arrangement::Horizontal;
  float cellWidth = 200;
  float cellHeight = 200;
  int maxPerLine = 0;  // 0: one line
  bool hideInactive = true;
  bool repositionNow = false;  // lays out at the next frame

  void Reposition();
  void Update() override;
};

}  // namespace engine::ui
