// The rows of a player list in a vertical scroll view: rows are reused by position, a missing
// one is made from the row template and named by its position with a fixed number of digits,
// spare rows are hidden, and after a fill the column is laid out again and scrolled to the top.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/Grid.h"
#include "engine/ui/ScrollView.h"

namespace daifugo {

class PlayerRowList : public engine::Component {
 public:
  engine::Ref<engine::ui::ScrollView> scrollView;
  engine::Ref<engine::ui::Grid> grid;
  std::string rowTemplate;
  int nameDigits = 4;
  std::vector<engine::Ref<engine::Object>> rows;

  // The row at that position, shown; made from the template when there is none yet.
  engine::Object& Row(int index);
  // Hides every row from that position on.
  void HideFrom(int count);
  // Lays the shown rows out again and scrolls back to the top.
  void Relayout();
  // The row's name for its position: "0003" with four digits.
  static std::string RowName(int index, int digits);

  // A list on `root`: a clipping panel of the given size and drawing depth whose top row is
  // centred at the root, rows one pitch apart.
  static PlayerRowList& Build(engine::Object& root, const std::string& rowTemplate, int nameDigits,
                              int width, int height, float pitch, int panelDepth);
};

}  // namespace daifugo
