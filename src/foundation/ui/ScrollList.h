// A long list of data rows in a vertical scroll view, drawn with a fixed pool of row objects
// that are moved and refilled as the list scrolls: the row for data index d is always
// views[d mod n], placed at (0, -viewPitch × d). Rows are refilled only when the first
// visible index changes; nothing is made or destroyed while scrolling.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"

namespace daifugo {

class ScrollList : public engine::Component {
 public:
  engine::Ref<engine::ui::ScrollView> scrollView;
  float viewPitch = 100;
  engine::Ref<engine::ui::Widget> viewsWidget;
  std::vector<engine::Ref<engine::Object>> views;
  bool initOnScroll = false;
  float startTop = 0;
  float scrollY = 0;
  int scrollIndex = 0;
  int viewDataMax = 0;
  // (row, data index); index -1: the row shows nothing.
  engine::Event<engine::Object&, int> onSetView;

  void UpdateRuleViews(int dataRows);
  void ResetPosition();
  void SetViews();

  // A scroll list on `root`: a clipping panel of the given size with a vertical scroll view,
  // its content widget and `rows` rows made from `rowTemplate` ("Row0"...).
  static ScrollList& Build(engine::Object& root, const std::string& rowTemplate, int rows,
                           int width, int height, float pitch);

 protected:
  void Start() override;

 private:
  void OnClipMove(engine::ui::Panel& panel);
};

}  // namespace daifugo
