/*
 * Keeps a column of row objects that is built lazily and reused between fills. A caller asks Row
 * for positions 0, 1, 2 and so on, then passes the number used to HideFrom, and finally calls
 * Relayout. Build wires the scroll view and grid that the other methods reach through references,
 * each tested for null before use.
 */
#include "screens/friends/PlayerRowList.h"

#include <cstdio>

#include "engine/Templates.h"
#include "engine/ui/Panel.h"

namespace daifugo {

std::string PlayerRowList::RowName(int index, int digits) {
  // The width is a minimum: index 12345 with four digits gives "12345", and anything beyond 15
  // characters would be cut.
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%0*d", digits, index);
  return buffer;
}

engine::Object& PlayerRowList::Row(int index) {
  // Asking for index 2 on an empty list makes rows 0, 1 and 2, so positions have no gaps.
  while (static_cast<int>(rows.size()) <= index) {
    engine::Object* parent = grid ? &grid->object() : &object();
    engine::Object* row = engine::Templates::Instantiate(rowTemplate, parent, true);
    row->SetName(RowName(static_cast<int>(rows.size()), nameDigits));
    rows.emplace_back(row);
  }
  engine::Object* row = rows[index].get();
  // A slot whose object is gone gets a new one in place, leaving the other positions unchanged.
  if (row == nullptr) {
    engine::Object* parent = grid ? &grid->object() : &object();
    row = engine::Templates::Instantiate(rowTemplate, parent, true);
    row->SetName(RowName(index, nameDigits));
    rows[index] = row;
  }
  row->SetActive(true);
  return *row;
}

void PlayerRowList::HideFrom(int count) {
  for (std::size_t i = static_cast<std::size_t>(count); i < rows.size(); ++i) {
    if (engine::Object* row = rows[i].get()) row->SetActive(false);
  }
}

void PlayerRowList::Relayout() {
  if (engine::ui::Grid* g = grid.get()) g->Reposition();
  if (engine::ui::ScrollView* view = scrollView.get()) view->ResetPosition();
}

PlayerRowList& PlayerRowList::Build(engine::Object& root, const std::string& rowTemplate,
                                    int nameDigits, int width, int height, float pitch,
                                    int panelDepth) {
  auto* list = root.AddComponent<PlayerRowList>();
  list->rowTemplate = rowTemplate;
  list->nameDigits = nameDigits;
  engine::Object* viewObject = engine::Object::Create("ScrollView", &root);
  auto* panel = viewObject->AddComponent<engine::ui::Panel>();
  panel->depth = panelDepth;
  panel->clipping = true;
  // With height 560 and pitch 120 the centre is at -220, so the region runs from 60 down to -500
  // and its top edge meets the top of a row centred at 0.
  panel->SetClipRegionCentered(0, static_cast<float>(-height) / 2 + pitch / 2,
                               static_cast<float>(width), static_cast<float>(height));
  list->scrollView = viewObject->AddComponent<engine::ui::ScrollView>();
  engine::Object* gridObject = engine::Object::Create("Grid", viewObject);
  auto* grid = gridObject->AddComponent<engine::ui::Grid>();
  grid->maxPerLine = 1;
  grid->cellWidth = static_cast<float>(width);
  grid->cellHeight = pitch;
  list->grid = grid;
  return *list;
}

}  // namespace daifugo
