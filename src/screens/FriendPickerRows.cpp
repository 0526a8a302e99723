/*
 * Builds the object tree of the friend list from the outside in, a clipped panel with its scroll
 * view and below it the grid, and returns pointers to the parts that callers fill with rows.
 */
#include "screens/FriendPickerRows.h"

#include "engine/Object.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "foundation/ui/UiBuild.h"

namespace daifugo {

FriendPickerRows FriendPickerRows::Build(engine::Object& root, float top, float height,
                                         int panelDepth) {
  engine::Object* viewObject = uibuild::Child(root, "ScrollView");
  auto* panel = viewObject->AddComponent<engine::ui::Panel>();
  panel->depth = panelDepth;
  panel->clipping = true;
  // The region is given by its centre: top 300 and height 600 put it at 0, reaching from 300 down
  // to -300.
  panel->SetClipRegionCentered(0, top - height / 2, 620, height);
  FriendPickerRows built;
  built.view = viewObject->AddComponent<engine::ui::ScrollView>();
  built.view->movement = engine::ui::ScrollView::Movement::Vertical;
  // Half a row below the top edge, so with top 300 the first row is centred at 241 and its upper
  // edge meets the clip.
  built.rows = uibuild::Child(*viewObject, "Rows", 0, top - kPitch / 2);
  built.grid = built.rows->AddComponent<engine::ui::Grid>();
  built.grid->arrangement = engine::ui::Grid::Arrangement::Vertical;
  built.grid->cellHeight = kPitch;
  return built;
}

}  // namespace daifugo
